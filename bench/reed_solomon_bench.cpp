// Decoding one 144x144 mapping matrix: placement, correction and data decoding, error-free
// and with 30 wrong codewords spread over its 10 blocks.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "decode/decoded_message.h"
#include "decode/module_placement.h"
#include "decode/reed_solomon.h"
#include "decode/symbol_size.h"
#include "support/symbol_codewords.h"

namespace {

using namespace ecc200;

constexpr int kLargest = 23;

// The module array of a 144x144 symbol whose data codewords are all ASCII digits pairs,
// with wrongPerBlock codewords of every block replaced.
std::vector<uint8_t> largestSymbolModules(int wrongPerBlock, bool isoLayout) {
    std::mt19937 rng(144);
    const int dataWords = symbolAttribute(attrDataWords, kLargest);
    std::vector<uint8_t> data(dataWords);
    for (auto& d : data) d = static_cast<uint8_t>(130 + rng() % 100);
    std::vector<uint8_t> codewords = testing::encodeSymbolCodewords(data, kLargest, isoLayout);
    for (int b = 0; b < 10; ++b) {
        const int n = blockDataLength(kLargest, b) + 62;
        for (int e = 0; e < wrongPerBlock; ++e) {
            codewords[interleavedPosition(kLargest, b, (e * n) / wrongPerBlock + b, isoLayout)] ^= 0xA5;
        }
    }
    const std::vector<int> map = testing::codewordModuleMap(kLargest);
    std::vector<uint8_t> modules(132 * 132, 0x10);
    for (size_t k = 0; k < codewords.size(); ++k) {
        for (int bit = 0; bit < 8; ++bit) {
            if (codewords[k] & (0x80 >> bit)) modules[map[k * 8 + bit]] = 0x17;
        }
    }
    return modules;
}

void decodeLargest(benchmark::State& state, int wrongPerBlock, bool isoLayout) {
    const std::vector<uint8_t> modules = largestSymbolModules(wrongPerBlock, isoLayout);
    DecodedMessage* message = createMessage(kLargest);
    int decoded = 0;
    for (auto _ : state) {
        std::copy(modules.begin(), modules.end(), message->array);
        readCodewords(message->array, message->code, kLargest, 7);
        decoded = correctSymbolErrors(message->code, kLargest, -1) == 1 && decodeData(*message, kLargest) == 1;
        benchmark::DoNotOptimize(message->output);
    }
    if (!decoded) state.SkipWithError("the symbol did not decode");
    destroyMessage(message);
}

void errorFree(benchmark::State& state) { decodeLargest(state, 0, false); }
void thirtyWrongCodewords(benchmark::State& state) { decodeLargest(state, 3, false); }
// Check codewords in the other layout: the plain interleaving fails first, then the retry.
void thirtyWrongCodewordsOtherLayout(benchmark::State& state) { decodeLargest(state, 3, true); }

}  // namespace

BENCHMARK(errorFree)->Name("Decode144x144/ErrorFree")->Unit(benchmark::kMicrosecond);
BENCHMARK(thirtyWrongCodewords)->Name("Decode144x144/ThirtyWrongCodewords")->Unit(benchmark::kMicrosecond);
BENCHMARK(thirtyWrongCodewordsOtherLayout)
    ->Name("Decode144x144/ThirtyWrongCodewordsOtherLayout")
    ->Unit(benchmark::kMicrosecond);
