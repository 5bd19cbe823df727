// What checking a symbol's GS1 data costs: a typical element string (GTIN,
// dates, batch, serial), a long one of 20 elements, and a Digital Link URI.
#include <benchmark/benchmark.h>

#include <string>

#include "gs1/gs1_data.h"

namespace {

using namespace ecc200::gs1;

const std::string kTypical = "0109521234543213" "17261231" "10ABC123" "\x1d" "21XYZ0123456";
const std::string kLong =
    "0109521234543213" "11240101" "13240102" "15261231" "17261231" "3103000123" "3922012345" "\x1d"
    "10LOT-2024-ABCDEFGH" "\x1d" "21SERIAL0123456789AB" "\x1d" "240ADDITIONAL-ID-0001" "\x1d"
    "241CUSTOMER-PART-77" "\x1d" "30123" "\x1d" "422826" "\x1d" "423826250" "\x1d" "7003" "2401012359" "\x1d"
    "90INTERNAL" "\x1d" "91X" "\x1d" "92Y" "\x1d" "8200https://example.com/p";
const std::string kLink = "https://id.example.org/01/09521234543213/10/ABC123/21/XYZ%2F01?17=261231&3103=000123";

void readElementStringTypical(benchmark::State& state) {
    for (auto _ : state) {
        Gs1Data data = readElementString(reinterpret_cast<const uint8_t*>(kTypical.data()), kTypical.size());
        benchmark::DoNotOptimize(data);
    }
}
BENCHMARK(readElementStringTypical);

void readElementStringLong(benchmark::State& state) {
    for (auto _ : state) {
        Gs1Data data = readElementString(reinterpret_cast<const uint8_t*>(kLong.data()), kLong.size());
        benchmark::DoNotOptimize(data);
    }
}
BENCHMARK(readElementStringLong);

void readDigitalLinkUri(benchmark::State& state) {
    for (auto _ : state) {
        Gs1Data data = readDigitalLink(reinterpret_cast<const uint8_t*>(kLink.data()), kLink.size());
        benchmark::DoNotOptimize(data);
    }
}
BENCHMARK(readDigitalLinkUri);

void looksLikeDigitalLinkUri(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(looksLikeDigitalLink(reinterpret_cast<const uint8_t*>(kLink.data()), kLink.size()));
    }
}
BENCHMARK(looksLikeDigitalLinkUri);

}  // namespace
