#include "korvelrules/engine/Pattern.h"

#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <stdexcept>
#include <unordered_map>
#include <utility>
#include <vector>

namespace korvelrules_51_0 {

Pattern::Pattern(const std::string& muster, unsigned int optionen) {
    int fehlercode = 0;
    PCRE2_SIZE fehlerposition = 0;
    code_ = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(muster.c_str()), PCRE2_ZERO_TERMINATED,
                          optionen | PCRE2_ANCHORED | PCRE2_ENDANCHORED | PCRE2_UTF, &fehlercode, &fehlerposition,
                          nullptr);
    if (code_ == nullptr)
        throw std::runtime_error("Pattern " + muster + " nicht valide");
}

Pattern::Pattern(const Pattern& other) : code_(other.code_ ? pcre2_code_copy(other.code_) : nullptr) {
    if (other.code_ != nullptr && code_ == nullptr)
        throw std::bad_alloc();
}

Pattern::Pattern(Pattern&& other) noexcept : code_(std::exchange(other.code_, nullptr)) {}

Pattern& Pattern::operator=(const Pattern& other) {
    if (this == &other)
        return *this;
    Pattern kopie(other);
    std::swap(code_, kopie.code_);
    return *this;
}

Pattern& Pattern::operator=(Pattern&& other) noexcept {
    // The received code ends with the moved-from object.
    std::swap(code_, other.code_);
    return *this;
}

Pattern::~Pattern() { pcre2_code_free(code_); }

namespace {

// pcre2_match keeps its backtracking frames (20 KiB at the first match) in the match data,
// so a fresh block per match costs two large allocations and their release. Each thread
// keeps the blocks its finished matchers gave back for the next ones. A block belongs to
// one live matcher at a time, so nested matchers never see each other's groups.
class MatchDataVorrat {
public:
    MatchDataVorrat() { frei_.reserve(kHoechstens); }
    MatchDataVorrat(const MatchDataVorrat&) = delete;
    MatchDataVorrat& operator=(const MatchDataVorrat&) = delete;
    ~MatchDataVorrat();

    // A block with room for at least the given ovector pairs; null when out of memory.
    pcre2_match_data* nimm(std::uint32_t paare);
    void gibZurueck(pcre2_match_data* block) noexcept;

    // The supply of the calling thread; null while the thread ends after it was torn down.
    static MatchDataVorrat* vomThread();

private:
    // Matchers nest only a few levels deep; more blocks would only hold memory.
    static constexpr std::size_t kHoechstens = 4;
    // Room for the groups of nearly every pattern, so blocks rarely need replacing.
    static constexpr std::uint32_t kMindestPaare = 16;

    std::vector<pcre2_match_data*> frei_;
};

// Trivially destructible, so it can still be read while thread-local objects are destroyed.
thread_local bool tVorratAbgebaut = false;

MatchDataVorrat::~MatchDataVorrat() {
    for (pcre2_match_data* block : frei_)
        pcre2_match_data_free(block);
    tVorratAbgebaut = true;
}

pcre2_match_data* MatchDataVorrat::nimm(std::uint32_t paare) {
    for (std::size_t i = frei_.size(); i-- > 0;) {
        pcre2_match_data* block = frei_[i];
        if (pcre2_get_ovector_count(block) >= paare) {
            frei_[i] = frei_.back();
            frei_.pop_back();
            return block;
        }
    }
    return pcre2_match_data_create(std::max(paare, kMindestPaare), nullptr);
}

void MatchDataVorrat::gibZurueck(pcre2_match_data* block) noexcept {
    if (frei_.size() < kHoechstens)
        frei_.push_back(block); // within the reserved capacity: cannot throw
    else
        pcre2_match_data_free(block);
}

MatchDataVorrat* MatchDataVorrat::vomThread() {
    if (tVorratAbgebaut)
        return nullptr;
    thread_local MatchDataVorrat vorrat;
    return &vorrat;
}

// A long subject can grow the frames a block keeps far beyond their start size; such a
// block is released instead of being kept. Field values stay well below this.
constexpr std::size_t kLaengsterBehaltenerSubject = 4096;

std::uint32_t paareVon(const pcre2_code* code) {
    std::uint32_t gruppen = 0;
    pcre2_pattern_info(code, PCRE2_INFO_CAPTURECOUNT, &gruppen);
    return gruppen + 1;
}

} // namespace

Matcher::Matcher(const Pattern& pattern, const std::string& subject)
    : subject_(subject), pattern_(pattern) {
    if (pattern.code() == nullptr)
        return;
    const std::uint32_t paare = paareVon(pattern.code());
    MatchDataVorrat* vorrat = MatchDataVorrat::vomThread();
    matchData_ = vorrat ? vorrat->nimm(paare) : pcre2_match_data_create(paare, nullptr);
    if (matchData_ == nullptr)
        throw std::bad_alloc();
    gruppen_ = static_cast<int>(paare);
}

Matcher::~Matcher() {
    if (matchData_ == nullptr)
        return;
    MatchDataVorrat* vorrat = MatchDataVorrat::vomThread();
    if (vorrat != nullptr && !blockFreigeben_)
        vorrat->gibZurueck(matchData_);
    else
        pcre2_match_data_free(matchData_);
}

bool Matcher::matches() {
    gesetztePaare_ = 0;
    if (matchData_ == nullptr)
        return false;
    if (subject_.size() > kLaengsterBehaltenerSubject)
        blockFreigeben_ = true;
    const int rc = pcre2_match(pattern_.code(), reinterpret_cast<PCRE2_SPTR>(subject_.data()), subject_.size(), 0,
                               0, matchData_, nullptr);
    // The block always has room for every group, so a match never reports 0 pairs.
    if (rc <= 0)
        return false;
    const PCRE2_SIZE* ovector = pcre2_get_ovector_pointer(matchData_);
    if (ovector[0] != 0 || ovector[1] != subject_.size())
        return false;
    gesetztePaare_ = rc;
    return true;
}

std::string Matcher::group(int i) const {
    // Pairs at or past the count of the last match belong to groups that took no part,
    // or to an earlier match of this block.
    if (i < 0 || i >= gesetztePaare_)
        return {};
    const PCRE2_SIZE* ovector = pcre2_get_ovector_pointer(matchData_);
    const PCRE2_SIZE anfang = ovector[2 * i];
    const PCRE2_SIZE ende = ovector[2 * i + 1];
    if (anfang == PCRE2_UNSET || ende < anfang)
        return {};
    return subject_.substr(anfang, ende - anfang);
}

const Pattern& getPattern(const std::string& muster) {
    // Every delivery asks for the same few patterns from every thread, so each thread
    // remembers what it was handed and takes the shared lock only for a text it has not
    // asked for before. Entries are never removed: references handed out stay valid
    // until unload, also in the threads' own maps.
    thread_local std::unordered_map<std::string, const Pattern*> bekannt;
    auto eigenes = bekannt.find(muster);
    if (eigenes != bekannt.end())
        return *eigenes->second;
    static std::mutex sperre;
    static std::unordered_map<std::string, Pattern> cache;
    const Pattern* pattern = nullptr;
    {
        std::lock_guard<std::mutex> lock(sperre);
        auto gefunden = cache.find(muster);
        if (gefunden == cache.end()) {
            Pattern neu(muster, 0);
            gefunden = cache.emplace(muster, std::move(neu)).first;
        }
        pattern = &gefunden->second;
    }
    bekannt.emplace(muster, pattern);
    return *pattern;
}

} // namespace korvelrules_51_0
