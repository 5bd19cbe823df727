#include "platform/posix/bitmap_registry.h"

#include <new>
#include <unordered_set>

namespace ecc200 {
namespace {

// Created on first use and never destroyed, so that a bitmap deleted from
// another static destructor at exit still finds its registry.
std::unordered_set<const Ecc200Bitmap*>& liveBitmaps() {
    static auto* live = new std::unordered_set<const Ecc200Bitmap*>();
    return *live;
}

}  // namespace

std::mutex& bitmapRegistryMutex() {
    static std::mutex mutex;
    return mutex;
}

bool registerBitmap(const Ecc200Bitmap* bitmap) {
    try {
        return liveBitmaps().insert(bitmap).second;
    } catch (...) {
        return false;
    }
}

bool unregisterBitmap(const Ecc200Bitmap* bitmap) {
    try {
        return bitmap != nullptr && liveBitmaps().erase(bitmap) == 1;
    } catch (...) {
        return false;
    }
}

bool bitmapIsLive(const Ecc200Bitmap* bitmap) {
    try {
        return bitmap != nullptr && liveBitmaps().count(bitmap) == 1;
    } catch (...) {
        return false;
    }
}

}  // namespace ecc200
