// The recipes' common making: each picture a name and its own random
// source, seeded by the corpus seed and the name.
#pragma once

#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "bench/corpus/corpus_recipes.h"
#include "bench/corpus/random_source.h"

namespace ecc200::bench {

// A version from lo to hi (squares), or now and then a rectangle.
inline int pickVersion(RandomSource& random, int lo, int hi, double rectangleChance) {
    if (random.chance(rectangleChance)) return random.between(25, 30);
    return random.between(lo, hi);
}

inline ContentKind pickKind(RandomSource& random) {
    const int k = random.between(0, 9);
    return k < 6 ? ContentKind::text : k < 8 ? ContentKind::digits : ContentKind::binary;
}

class RecipeBook {
public:
    explicit RecipeBook(uint64_t seed) : seed_(seed) {}

    // A new recipe of the category with its own random source.
    PictureRecipe& add(const std::string& category, RandomSource*& random) {
        const int index = counts_[category]++;
        char name[64];
        std::snprintf(name, sizeof name, "%s_%03d", category.c_str(), index);
        recipes_.push_back(PictureRecipe{});
        PictureRecipe& r = recipes_.back();
        r.name = name;
        r.category = category;
        random_ = RandomSource::forPicture(seed_, r.name);
        random = &random_;
        r.content.seed = random_.next();
        r.render.seed = static_cast<uint32_t>(random_.next());
        r.clutterSeed = random_.next();
        r.content.kind = pickKind(random_);
        r.content.fill = random_.uniform(0.4, 0.9);
        return r;
    }

    std::vector<PictureRecipe> take() { return std::move(recipes_); }

private:
    uint64_t seed_;
    RandomSource random_{0};
    std::map<std::string, int> counts_;
    std::vector<PictureRecipe> recipes_;
};

}  // namespace ecc200::bench
