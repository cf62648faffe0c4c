// Exact numbers on the hot path of the rules: parsing field values, sums, products
// and comparisons, for money amounts (n/100) and for values near 2^62, where the
// 64-bit steps overflow and the arbitrary-precision fallback takes over.
#include <cstdint>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "korvelrules/engine/RationalNumber.h"

namespace {

using korvelrules_51_0::RationalNumber;

// Builds 256 amounts with a decimal comma. The term 10 + i % 90 stays within 10..99, so there are
// exactly two decimals: i = 0 gives "1000,10" and i = 255 gives "10435,85".
std::vector<std::string> geldTexte() {
    std::vector<std::string> texte;
    for (int i = 0; i < 256; ++i)
        texte.push_back(std::to_string(1000 + i * 37) + "," + std::to_string(10 + i % 90));
    return texte;
}

std::vector<RationalNumber> geldBetraege() {
    std::vector<RationalNumber> werte;
    for (const auto& text : geldTexte())
        werte.emplace_back(text);
    return werte;
}

std::vector<RationalNumber> grosseWerte() {
    std::vector<RationalNumber> werte;
    const std::int64_t basis = std::int64_t{1} << 62;
    // The largest offset is 255 * 7919 = 2019345, so the int64 sum itself does not overflow. The
    // divisors run from 3 to 7 and leave real fractions: element 0 is 2^62/3, and scaling its
    // numerator by the 6 of element 3 already exceeds 2^63 - 1.
    for (int i = 0; i < 256; ++i)
        werte.push_back(RationalNumber(basis + i * 7919).dividiere(RationalNumber(3 + i % 5)));
    return werte;
}

void BM_ParseMoney(benchmark::State& state) {
    // The texts are prepared before the loop, so string building is not timed; i then cycles
    // through all 256 of them.
    const auto texte = geldTexte();
    std::size_t i = 0;
    for (auto _ : state) {
        RationalNumber r(texte[i++ % texte.size()]);
        benchmark::DoNotOptimize(r);
    }
}
BENCHMARK(BM_ParseMoney);

void BM_ParseNear2Pow62(benchmark::State& state) {
    const std::string text = "4611686018427387,904"; // numerator 2^62
    for (auto _ : state) {
        RationalNumber r(text);
        benchmark::DoNotOptimize(r);
    }
}
BENCHMARK(BM_ParseNear2Pow62);

// Times op on changing pairs from a list the caller has already built. Step i pairs element i with
// element 7i + 3, both modulo the size: first 0 and 3, then 1 and 10. With 256 elements the
// distance 6i + 3 is odd, so an element is never paired with itself, which matters for the
// equality runs.
template <class Op>
void laufe(benchmark::State& state, const std::vector<RationalNumber>& werte, Op op) {
    std::size_t i = 0;
    for (auto _ : state) {
        const auto& a = werte[i % werte.size()];
        const auto& b = werte[(i * 7 + 3) % werte.size()];
        ++i;
        benchmark::DoNotOptimize(op(a, b));
    }
}

// Each lambda has its own type, so laufe is instantiated per operation and calls it directly,
// without a function pointer.
const auto kSumme = [](const RationalNumber& a, const RationalNumber& b) { return a.addiere(b); };
const auto kProdukt = [](const RationalNumber& a, const RationalNumber& b) { return a.multipliziere(b); };
const auto kVergleich = [](const RationalNumber& a, const RationalNumber& b) { return a.isKleiner(b); };
const auto kGleichheit = [](const RationalNumber& a, const RationalNumber& b) { return a.isGleich(b); };

void BM_AddMoney(benchmark::State& state) { laufe(state, geldBetraege(), kSumme); }
void BM_MultiplyMoneyByRate(benchmark::State& state) {
    // The rate is parsed once, ahead of the loop. As the second operand is fixed, this benchmark
    // has its own loop instead of using laufe.
    const RationalNumber satz(std::string("0.19"));
    const auto werte = geldBetraege();
    std::size_t i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(werte[i++ % werte.size()].multipliziere(satz));
}
void BM_CompareMoney(benchmark::State& state) { laufe(state, geldBetraege(), kVergleich); }
void BM_EqualMoney(benchmark::State& state) { laufe(state, geldBetraege(), kGleichheit); }
void BM_EqualNear2Pow62(benchmark::State& state) { laufe(state, grosseWerte(), kGleichheit); }
void BM_AddNear2Pow62(benchmark::State& state) { laufe(state, grosseWerte(), kSumme); }
void BM_MultiplyNear2Pow62(benchmark::State& state) { laufe(state, grosseWerte(), kProdukt); }
void BM_CompareNear2Pow62(benchmark::State& state) { laufe(state, grosseWerte(), kVergleich); }

BENCHMARK(BM_AddMoney);
BENCHMARK(BM_MultiplyMoneyByRate);
BENCHMARK(BM_CompareMoney);
BENCHMARK(BM_EqualMoney);
BENCHMARK(BM_EqualNear2Pow62);
BENCHMARK(BM_AddNear2Pow62);
BENCHMARK(BM_MultiplyNear2Pow62);
BENCHMARK(BM_CompareNear2Pow62);

} // namespace

BENCHMARK_MAIN();
