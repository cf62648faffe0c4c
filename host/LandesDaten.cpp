/*
 * Answers questions about the German federal states from one constant table, looked up by state
 * number. The format and check-procedure objects are thin views of a table row, while the
 * conversion and check-digit functions read the row directly. An unknown state leads to zeros,
 * empty texts or an error code rather than an exception. The only data that changes at run time is
 * the map of exclusion lists, filled by setSperrliste.
 */
#include "host/LandesDaten.h"

#include <cstddef>
#include <utility>

namespace tavo::host {

namespace iface = plugin2::iface;

namespace {

// The rows of kLaender fill these fields by position, so the field order must match the
// initialisers. A state with several numbers has one row for each, as "BY" with 91 and 92.
struct Land {
    int landesnummer;
    const char* kuerzel;
    // Display layout: digits of the office, district and distinguishing parts.
    int stellenFinanzamt;
    int stellenBezirk;
    int stellenUnterscheidung;
    // Prefix, separators and suffix surround the digit groups in the display form: the row of
    // state 26 has prefix "0" and a blank, so office 13 starts "013 ".
    const char* praefix;
    const char* trenner1;
    const char* trenner2;
    const char* suffix;
    // pruefziffer compares this text to choose the calculation; a text it does not name is
    // calculated like "11er-Verfahren-NRW".
    const char* verfahren;
    // One factor for each of the first twelve digits, from left to right. A 0 takes the digit out
    // of the sum, as for the first five digits outside rows 51 to 53.
    int faktoren[12];
};

// The reference host's table. "11er": weighted sum mod 11; "modifiziert":
// products of two digits reduced by their digit sum, mod 10; "NRW": weighted
// sum mod 11 as the check digit itself.
constexpr Land kLaender[] = {
    {10, "SL", 2, 3, 4, "0", "/", "/", "", "11er-Verfahren", {0, 0, 0, 0, 0, 2, 9, 8, 7, 6, 5, 4}},
    {11, "BE", 2, 3, 4, "", "/", "/", "", "11er-Verfahren", {0, 0, 0, 0, 0, 2, 9, 8, 7, 6, 5, 4}},
    {21, "SH", 2, 3, 4, "", " ", " ", "", "11er-Verfahren", {0, 0, 0, 0, 0, 2, 9, 8, 7, 6, 5, 4}},
    {22, "HH", 2, 3, 4, "", "/", "/", "", "11er-Verfahren", {0, 0, 0, 0, 0, 2, 9, 8, 7, 6, 5, 4}},
    {23, "NI", 2, 3, 4, "", "/", "/", "", "11er-Verfahren", {0, 0, 0, 0, 0, 2, 9, 8, 7, 6, 5, 4}},
    {24, "HB", 2, 3, 4, "", " ", " ", "", "11er-Verfahren", {0, 0, 0, 0, 0, 2, 9, 8, 7, 6, 5, 4}},
    {26, "HE", 2, 3, 4, "0", " ", " ", "", "modifiziertes 11er-Verfahren", {0, 0, 0, 0, 0, 2, 1, 2, 1, 2, 1, 2}},
    {27, "RP", 2, 3, 4, "", "/", "/", "", "11er-Verfahren", {0, 0, 0, 0, 0, 2, 9, 8, 7, 6, 5, 4}},
    {28, "BW", 2, 3, 4, "", "", "/", "", "modifiziertes 11er-Verfahren", {0, 0, 0, 0, 0, 2, 1, 2, 1, 2, 1, 2}},
    {30, "BB", 2, 3, 4, "0", "/", "/", "", "modifiziertes 11er-Verfahren", {0, 0, 0, 0, 0, 2, 1, 2, 1, 2, 1, 2}},
    {31, "ST", 2, 3, 4, "1", "/", "/", "", "modifiziertes 11er-Verfahren", {0, 0, 0, 0, 0, 2, 1, 2, 1, 2, 1, 2}},
    {32, "SN", 2, 3, 4, "2", "/", "/", "", "modifiziertes 11er-Verfahren", {0, 0, 0, 0, 0, 2, 1, 2, 1, 2, 1, 2}},
    {40, "MV", 2, 3, 4, "0", "/", "/", "", "11er-Verfahren", {0, 0, 0, 0, 0, 2, 9, 8, 7, 6, 5, 4}},
    {41, "TH", 2, 3, 4, "1", "/", "/", "", "modifiziertes 11er-Verfahren", {0, 0, 0, 0, 0, 2, 1, 2, 1, 2, 1, 2}},
    {51, "NW", 3, 4, 3, "", "/", "/", "", "11er-Verfahren-NRW", {0, 3, 2, 1, 0, 7, 6, 5, 8, 4, 3, 2}},
    {52, "NW", 3, 4, 3, "", "/", "/", "", "11er-Verfahren-NRW", {0, 3, 2, 1, 0, 7, 6, 5, 8, 4, 3, 2}},
    {53, "NW", 3, 4, 3, "", "/", "/", "", "11er-Verfahren-NRW", {0, 3, 2, 1, 0, 7, 6, 5, 8, 4, 3, 2}},
    {91, "BY", 3, 3, 4, "", "/", "/", "", "11er-Verfahren", {0, 0, 0, 0, 0, 2, 9, 8, 7, 6, 5, 4}},
    {92, "BY", 3, 3, 4, "", "/", "/", "", "11er-Verfahren", {0, 0, 0, 0, 0, 2, 9, 8, 7, 6, 5, 4}},
};

// Texts a generated reference must not contain.
const char* const kVerboteneZeichenfolgen[] = {"SS", "SA", "KZ", "NS", "HJ", "SD"};

// The result points into the constant table, so it stays valid for the whole run and the view
// objects may keep it. Null means an unknown state, which callers have to handle.
const Land* findLand(int landesnummer)
{
    for (const Land& land : kLaender) {
        if (land.landesnummer == landesnummer) {
            return &land;
        }
    }
    return nullptr;
}

// Holds a table row or null; with null the numbers are 0 and the texts empty, so a caller can
// recognise an unknown state by a total length of 0.
class SteuernummerFormat final : public iface::ISteuernummerFormat {
public:
    explicit SteuernummerFormat(const Land* land) : land_(land) {}
    int getStellenBezirk() const override { return land_ ? land_->stellenBezirk : 0; }
    int getStellenFinanzamt() const override { return land_ ? land_->stellenFinanzamt : 0; }
    int getStellenGesamt() const override { return land_ ? 13 : 0; }
    int getStellenUnterscheidung() const override { return land_ ? land_->stellenUnterscheidung : 0; }
    std::string getPraefix() const override { return land_ ? land_->praefix : ""; }
    std::string getTrenner1() const override { return land_ ? land_->trenner1 : ""; }
    std::string getTrenner2() const override { return land_ ? land_->trenner2 : ""; }
    std::string getSuffix() const override { return land_ ? land_->suffix : ""; }

private:
    const Land* land_;
};

class Pruefverfahren final : public iface::IPruefverfahren {
public:
    explicit Pruefverfahren(const Land* land) : land_(land) {}
    std::string getName() const override { return land_ ? land_->verfahren : ""; }
    std::vector<int> getFaktoren() const override
    {
        return land_ ? std::vector<int>(std::begin(land_->faktoren), std::end(land_->faktoren)) : std::vector<int>();
    }
    // Empty for each state, in line with pruefziffer, which adds nothing to the weighted products.
    std::vector<int> getSummanden() const override { return {}; }

private:
    const Land* land_;
};

int digit(const std::string& text, std::size_t i)
{
    return text[i] - '0';
}

bool isDigits(const std::string& text)
{
    for (char c : text) {
        if (c < '0' || c > '9') {
            return false;
        }
    }
    // An empty text has no wrong character but is still refused, so std::stoi behind this check
    // gets at least one digit.
    return !text.empty();
}

}  // namespace

LandesDaten::LandesDaten() = default;
LandesDaten::~LandesDaten() = default;

std::string LandesDaten::getLandeskuerzel(int landesnummer) const
{
    const Land* land = findLand(landesnummer);
    return land ? land->kuerzel : "";
}

bool LandesDaten::isGueltigesLandeskuerzel(const std::string& kuerzel) const
{
    for (const Land& land : kLaender) {
        if (kuerzel == land.kuerzel) {
            return true;
        }
    }
    return false;
}

bool LandesDaten::isGueltigeBufaNummer(int bufaNummer) const
{
    // The division yields the state number: 2893 is state 28 with office 93. 2800 fails because of
    // its last two digits, 2999 because 29 is not in the table.
    return bufaNummer >= 1000 && bufaNummer <= 9999 && findLand(bufaNummer / 100) != nullptr &&
           bufaNummer % 100 != 0;
}

bool LandesDaten::isEinheitswertFinanzamt(int bufaNummer) const
{
    return isGueltigeBufaNummer(bufaNummer);
}

int LandesDaten::getFinanzamtName(const std::string& bufaNummer, std::string& nameZeile1, std::string& nameZeile2,
                                  std::string& zusatz1, std::string& zusatz2, std::string& zusatz3) const
{
    // Length and digits are checked first, so std::stoi cannot throw. The outputs are written only
    // after all checks: "2893" gives "Finanzamt 2893" and "BW", and an invalid number leaves them
    // unchanged.
    if (bufaNummer.size() != 4 || !isDigits(bufaNummer) || !isGueltigeBufaNummer(std::stoi(bufaNummer))) {
        return 1;
    }
    nameZeile1 = "Finanzamt " + bufaNummer;
    nameZeile2 = getLandeskuerzel(std::stoi(bufaNummer.substr(0, 2)));
    zusatz1.clear();
    zusatz2.clear();
    zusatz3.clear();
    return 0;
}

iface::ISteuernummerFormat* LandesDaten::getFormatObjekt(int landesnummer) const
{
    // Each call creates a new object, for an unknown state too, and no pointer to it is kept here.
    return new SteuernummerFormat(findLand(landesnummer));
}

iface::IPruefverfahren* LandesDaten::getPruefverfahrenObjekt(int landesnummer, int /*bufaNummer*/,
                                                             int /*bezirksnummer*/) const
{
    // The procedure depends on the state alone; the office and district numbers have no influence.
    return new Pruefverfahren(findLand(landesnummer));
}

iface::SteuernummerSperrliste LandesDaten::getSteuernummerSperrliste(int landesnummer) const
{
    const auto it = sperrlisten_.find(landesnummer);
    return it == sperrlisten_.end() ? iface::SteuernummerSperrliste() : it->second;
}

std::set<std::string> LandesDaten::getVerboteneZeichenfolgen() const
{
    // Asked for every tax return: the set is built once and handed out as a copy.
    static const std::set<std::string> verboten(std::begin(kVerboteneZeichenfolgen), std::end(kVerboteneZeichenfolgen));
    return verboten;
}

int LandesDaten::convertToBescheidSteuernummer(const std::string& steuernummer, std::string& bescheidForm) const
{
    if (steuernummer.size() != 13 || !isDigits(steuernummer)) {
        return 1;
    }
    const Land* land = findLand(std::stoi(steuernummer.substr(0, 2)));
    if (land == nullptr) {
        return 1;
    }
    const auto fa = static_cast<std::size_t>(land->stellenFinanzamt);
    const auto bezirk = static_cast<std::size_t>(land->stellenBezirk);
    const auto unterscheidung = static_cast<std::size_t>(land->stellenUnterscheidung);
    // Stored digits 0 to 3 hold state and office, the groups start at index 5, and index 4 is not
    // shown. "2893081508152" has two office digits and gives "93815/08152". State 51 takes three,
    // so the office group starts at index 1: "5133081508151" becomes "133/8150/8151".
    bescheidForm = std::string(land->praefix) + steuernummer.substr(4 - fa, fa) + land->trenner1 +
                   steuernummer.substr(5, bezirk) + land->trenner2 + steuernummer.substr(5 + bezirk, unterscheidung) +
                   steuernummer.substr(12) + land->suffix;
    return 0;
}

int LandesDaten::convertToBescheidEWAz(const std::string& aktenzeichen, std::string& bescheidForm) const
{
    // The file reference is passed through unchanged, and the call reports success for any text.
    bescheidForm = aktenzeichen;
    return 0;
}

void LandesDaten::setSperrliste(int landesnummer, iface::SteuernummerSperrliste liste)
{
    // Replaces the state's earlier list as a whole; the lists are not merged.
    sperrlisten_[landesnummer] = std::move(liste);
}

int LandesDaten::pruefziffer(const std::string& zwoelf)
{
    // Only the first twelve characters are read, so a full 13-digit number may be passed as well;
    // its last digit is ignored.
    if (zwoelf.size() < 12 || !isDigits(zwoelf.substr(0, 12))) {
        return -1;
    }
    const Land* land = findLand(std::stoi(zwoelf.substr(0, 2)));
    if (land == nullptr) {
        return -1;
    }
    const std::string verfahren = land->verfahren;
    long sum = 0;
    for (std::size_t i = 0; i < 12; ++i) {
        long p = static_cast<long>(digit(zwoelf, i)) * land->faktoren[i];
        if (verfahren == "modifiziertes 11er-Verfahren" && p >= 10) {
            // The digit sum of a two-digit product: the factors here are at most 2, so the product
            // is at most 18 and its tens digit is 1. For example, 8 * 2 = 16 becomes 7.
            p = p % 10 + 1;
        }
        sum += p;
    }
    if (verfahren == "11er-Verfahren") {
        const long rest = sum % 11;
        // For "112108150815" the sum is 16+9+40+0+48+5+20 = 138, the remainder 6 and the check
        // digit 5. Remainder 1 would need the digit 10, so such a number has no check digit and
        // gives -1.
        return rest == 0 ? 0 : (11 - rest == 10 ? -1 : static_cast<int>(11 - rest));
    }
    if (verfahren == "modifiziertes 11er-Verfahren") {
        // For "289308150815" the reduced products 7+1+1+0+7+1+1 make 18, which leaves the check
        // digit 2. Here each sum has a digit, so -1 does not occur.
        return sum % 10 == 0 ? 0 : static_cast<int>(10 - sum % 10);
    }
    const long rest = sum % 11;
    // The remainder itself is the digit: "513308150815" sums to 144, which leaves 1. Remainder 10
    // does not fit one digit and gives -1.
    return rest == 10 ? -1 : static_cast<int>(rest);
}

}  // namespace tavo::host
