/*
 * Validates number and money texts, swaps their decimal separator and compares them by value.
 * check scans the text once into a Zahlbild, then runs its tests in a fixed order and stops at the
 * first finding, which melde words with the id from fehlerIdFuer and reports. Later tests rely on
 * earlier ones, and the exact parse comes last, when the number of digits is already bounded. The
 * constructor settles the decimal-place settings that the check, the message ids and the zero text
 * share.
 */
#include "korvelrules/formats/FormatDefinitionZahl.h"

#include "korvelrules/engine/EngineConstants.h"
#include "korvelrules/engine/IMetaDataValidierung.h"
#include "korvelrules/formats/DarstellungsOptionen.h"
#include "korvelrules/formats/FehlerLookup.h"
#include "korvelrules/formats/FormatCheckContext.h"
#include "korvelrules/formats/FormatReporting.h"

#include <boost/algorithm/string/replace.hpp>

#include <algorithm>
#include <string_view>

namespace korvelrules_51_0 {

namespace {

// The most digits a number value may have.
constexpr std::size_t kMaxZiffern = 15;

// The shape of a number text: an optional sign, at least one ASCII digit, then optionally
// the separator and any number of digits. The checks below ask this shape what the
// regular expressions of the format used to ask ("[-]?[0-9]+(,[0-9]+)?" and its kin, all
// matched as a whole): one scan instead of up to five regex matches per value.
struct Zahlbild {
    // The defaults describe a text that does not fit; zerlege sets this flag only at its very end.
    // A vorzeichen of 0 means that no sign was written.
    bool gueltig = false;
    char vorzeichen = 0;
    std::size_t vorkomma = 0;
    bool mitTrenner = false;
    std::size_t nachkomma = 0;
    // Some digit of the shape is not '0'.
    bool mitNichtNull = false;

    // Signed or not by '-', with at least one digit after a separator.
    bool istZahl() const { return gueltig && vorzeichen != '+' && (!mitTrenner || nachkomma > 0); }
    // The same shape with a '+', kept apart so that check can name the plus sign. "+5" fits, while
    // "+5," fits neither this nor istZahl.
    bool istMitPlus() const { return gueltig && vorzeichen == '+' && (!mitTrenner || nachkomma > 0); }
};

bool istZiffer(char c) { return c >= '0' && c <= '9'; }

// With ',' as trenner, "-12,50" gives the sign '-', vorkomma 2, nachkomma 2 and mitNichtNull true.
// "5," still counts as gueltig with nachkomma 0; refusing it is left to istZahl and istMitPlus.
Zahlbild zerlege(std::string_view text, char trenner)
{
    Zahlbild bild;
    std::size_t i = 0;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
        bild.vorzeichen = text[i++];
    }
    const std::size_t anfang = i;
    while (i < text.size() && istZiffer(text[i])) {
        bild.mitNichtNull |= text[i] != '0';
        ++i;
    }
    bild.vorkomma = i - anfang;
    // Without a digit before the separator, as in ",5" or "-", gueltig stays false.
    if (bild.vorkomma == 0) {
        return bild;
    }
    if (i < text.size() && text[i] == trenner) {
        bild.mitTrenner = true;
        const std::size_t nach = ++i;
        while (i < text.size() && istZiffer(text[i])) {
            bild.mitNichtNull |= text[i] != '0';
            ++i;
        }
        bild.nachkomma = i - nach;
    }
    // Any character left over makes the text invalid: in "1,2,3" the scan stops at index 3 of 5.
    bild.gueltig = i == text.size();
    return bild;
}

// "[-]?[0-9]{1,maxV}" as a whole; no text fits a bound below 1.
bool passtVorkomma(std::string_view text, int maxV)
{
    // The sign does not count towards the bound, so "-123" fits a maxV of 3.
    if (!text.empty() && text.front() == '-') {
        text.remove_prefix(1);
    }
    // maxV > 0 is asked first, because the cast would turn a negative bound into a huge one.
    return maxV > 0 && !text.empty() && text.size() <= static_cast<std::size_t>(maxV)
           && std::all_of(text.begin(), text.end(), istZiffer);
}

// A null pointer in the record becomes an empty text, which the constructor and check read as "no
// limit".
std::string text(const char* wert)
{
    return wert == nullptr ? std::string() : std::string(wert);
}

bool enthaelt(const std::string& value, char c)
{
    return value.find(c) != std::string::npos;
}

} // namespace

// The length limits are cast so that their boost::any holds exactly an int; any_cast succeeds only
// for the exact stored type.
FormatDefinitionZahl::FormatDefinitionZahl(const FormatDefZahl& record)
    : maxVorkommastellen_(record.maxVorkommastellen), nachkommastellen_(record.nachkommastellen),
      maxNachkommastellen_(record.maxNachkommastellen), minLaenge_(record.minLaenge),
      minLaengeMeta_(static_cast<int>(record.minLaengeMeta)), maxLaenge_(record.maxLaenge),
      maxLaengeMeta_(static_cast<int>(record.maxLaengeMeta)), fuehrendeNullenErlaubt_(record.fuehrendeNullenErlaubt),
      nullErlaubt_(record.nullErlaubt), negativErlaubt_(record.negativErlaubt), istZahl_(record.art == 0),
      minWertText_(text(record.minWert)), maxWertText_(text(record.maxWert))
{
    // Must run before nachkommastellen_ is adjusted below: for money, -1 differs from 0 and gives
    // "GeldBetragMitCent", but after the adjustment it could be 0. The std::string wrapper keeps
    // the any from holding a const char*.
    feldtyp_ = std::string(istZahl_ ? "Zahl" : (nachkommastellen_ != 0 ? "GeldBetragMitCent" : "GeldBetragOhneCent"));
    nachkommastellenParameter_ = nachkommastellen_ == -1 ? 0 : nachkommastellen_;

    // Only a fixed number of places yields zeros: 2 places with a maximum of 2 or -1 give "00".
    // For a range such as 2 to 4 nullen_ stays empty.
    if (nachkommastellen_ > 0 && (maxNachkommastellen_ == nachkommastellen_ || maxNachkommastellen_ == -1)) {
        nullen_ = std::string(static_cast<std::size_t>(nachkommastellen_), '0');
    }
    // Turns "no minimum, but a maximum" into the form 0 to m that check expects. If both are -1,
    // the -1 stays and none of the decimal-place tests in check applies.
    if (maxNachkommastellen_ > 0 && nachkommastellen_ == -1) {
        nachkommastellen_ = 0;
    }
    // minWert_ and maxWert_ carry a limit only if their text is not empty, so check asks the text
    // before it uses the number.
    if (!minWertText_.empty()) {
        minWert_ = RationalNumber(minWertText_);
    }
    if (!maxWertText_.empty()) {
        maxWert_ = RationalNumber(maxWertText_);
    }
}

FormatDefinitionZahl::~FormatDefinitionZahl() = default;

int FormatDefinitionZahl::fehlerIdFuer(Situation situation) const
{
    const int d = nachkommastellen_;
    const int m = maxNachkommastellen_;
    const bool neg = negativErlaubt_;
    // Table A: plain numbers; B: money with exactly two decimal places; C: other money.
    if (istZahl_) {
        switch (situation) {
        case UNGUELTIGE_ZEICHEN:
        case OHNE_TRENNER:
        case NACHKOMMASTELLEN:
            // The order of these tests decides the id: d=0, m=0 gives 1; d=0, m=3 and d=2, m=4
            // give 4; d=2, m=2 gives 2, or 3 if negatives are allowed; d=-1, m=-1 falls through to
            // 5.
            if (d == 0 && (m == 0 || m == -1)) return 1;
            if (m > 0 && m != d) return 4;
            if (d > 0 && (m == d || m == -1)) return neg ? 3 : 2;
            return 5;
        case ZU_LANG: return 19;
        case MINUSZEICHEN: return 7;
        // If negatives are forbidden, a plus sign shares its id with the minus sign.
        case PLUSZEICHEN: return neg ? 8 : 7;
        case NULL_WERT: return neg ? 16 : 15;
        case FUEHRENDE_NULLEN: return 17;
        case HAT_TRENNER: return 9;
        case VORKOMMASTELLEN:
            if (d == 0 && m < 1) return neg ? 14 : 13;
            return neg ? 12 : 11;
        case NULL_MIT_VORZEICHEN: return 10;
        case ZU_KURZ: return 18;
        case ZU_KLEIN: return 20;
        case ZU_GROSS: return 21;
        }
    }
    // Only d selects this table; the maximum number of places plays no part, so money with 2 to 4
    // places is worded here as well.
    if (d == 2) {
        switch (situation) {
        case UNGUELTIGE_ZEICHEN:
        case OHNE_TRENNER:
        case NACHKOMMASTELLEN: return neg ? 35 : 34;
        case ZU_LANG: return 43;
        case MINUSZEICHEN: return 36;
        case PLUSZEICHEN: return neg ? 37 : 36;
        case NULL_WERT: return neg ? 16 : 15;
        case FUEHRENDE_NULLEN: return 41;
        case HAT_TRENNER: return 34;
        case VORKOMMASTELLEN: return neg ? 40 : 39;
        case NULL_MIT_VORZEICHEN: return 38;
        case ZU_KURZ: return 42;
        case ZU_KLEIN: return 44;
        case ZU_GROSS: return 45;
        }
    }
    switch (situation) {
    case UNGUELTIGE_ZEICHEN:
    case OHNE_TRENNER:
    case NACHKOMMASTELLEN: return neg ? 23 : 22;
    case ZU_LANG: return 31;
    case MINUSZEICHEN: return 24;
    case PLUSZEICHEN: return neg ? 25 : 24;
    case NULL_WERT: return neg ? 16 : 15;
    case FUEHRENDE_NULLEN: return 29;
    case HAT_TRENNER: return neg ? 23 : 22;
    case VORKOMMASTELLEN: return neg ? 28 : 27;
    case NULL_MIT_VORZEICHEN: return 26;
    case ZU_KURZ: return 30;
    case ZU_KLEIN: return 32;
    case ZU_GROSS: return 33;
    }
    // Reached only for a value that is not one of the enumerators, since the switch above returns
    // for each of them.
    return 0;
}

// Every placeholder is tried on every text, as replace_all changes nothing where there is no
// match. The field name is still open at this point and is filled in by reportFormatError.
int FormatDefinitionZahl::melde(Situation situation, const char* errorKey, char sep,
                                const FormatCheckContext& context) const
{
    using boost::algorithm::replace_all;
    const std::string trenner(1, sep);
    std::string meldung = formalErrorText(fehlerIdFuer(situation));
    replace_all(meldung, "<decimalSeparator>", trenner);
    // Names the separator the user must not write: commas if '.' is expected, points otherwise.
    replace_all(meldung, "<decimalSeparatorInvalid>", sep == '.' ? "Kommata" : "Punkte");
    replace_all(meldung, "<zeros>", nullen_);
    replace_all(meldung, "<numberOfDecimalPlaces>", std::to_string(nachkommastellen_));
    replace_all(meldung, "<maxNumberOfDecimalPlaces>", std::to_string(maxNachkommastellen_));
    replace_all(meldung, "<numberOfDigitsBeforeDecimalPoint>", std::to_string(maxVorkommastellen_));
    replace_all(meldung, "<minLength>", std::to_string(minLaenge_));
    replace_all(meldung, "<maxLength>", std::to_string(maxLaenge_));
    std::string minWert = minWertText_;
    std::string maxWert = maxWertText_;
    // Shows the limits in the notation of the field, "0.5" as "0,5" for a comma. It works on
    // copies, so the stored texts keep their '.'.
    if (sep != '.') {
        replace_all(minWert, ".", trenner);
        replace_all(maxWert, ".", trenner);
    }
    replace_all(meldung, "<minValue>", minWert);
    replace_all(meldung, "<maxValue>", maxWert);
    return reportFormatError(errorKey, meldung, context);
}

int FormatDefinitionZahl::check(const FormatCheckContext& context, const IMetaDataValidierung*) const
{
    const std::string& value = context.getValue();
    const DarstellungsOptionen* optionen = context.getOptions();
    // Without display options the separator is a comma.
    const char sep = optionen == nullptr ? ',' : optionen->getDezimalTrenner();
    // The shapes spell the separator as ',' for every separator but '.'.
    const Zahlbild bild = zerlege(value, sep != '.' ? ',' : '.');

    // Must come before the istZahl test, which refuses '+' as well and would report it as an
    // invalid character.
    if (bild.istMitPlus()) {
        return melde(PLUSZEICHEN, fehlerkeys::ZAHL_MIT_PLUS, sep, context);
    }
    // From here on the value has at least one digit, at most a leading '-', and digits on both
    // sides of a separator.
    if (!bild.istZahl()) {
        return melde(UNGUELTIGE_ZEICHEN, fehlerkeys::ZAHL_HAT_UNGUELTIGE_ZEICHEN, sep, context);
    }
    // With ',' or '.' as the separator the shape knows the text: a sign only in front, the
    // separator at most once. Another separator is no character of the shape, so its texts
    // are asked as they are.
    const bool trennerImBild = sep == ',' || sep == '.';
    // Counts digits only, so "-123,45" has 5.
    const std::size_t ziffern = trennerImBild
                                    ? bild.vorkomma + bild.nachkomma
                                    : value.size() - static_cast<std::size_t>(std::count_if(
                                                         value.begin(), value.end(),
                                                         [sep](char c) { return c == '-' || c == sep; }));
    // 15 digits pass and 16 are refused, whatever maxLaenge_ says. The text is built here and not
    // in melde, because melde would fill "<maxLength>" with maxLaenge_.
    if (ziffern > kMaxZiffern) {
        const std::string meldung = boost::algorithm::replace_all_copy(
            formalErrorText(IFormaleFehlerConstants::ZAHL_6), "<maxLength>", std::to_string(kMaxZiffern));
        return reportFormatError(fehlerkeys::STELLIGKEIT_ZU_LANG, meldung, context);
    }
    // Only now is the value known to be a short plain number: digits, a sign in front and a
    // separator, zero when no digit is.
    const bool istNull = !bild.mitNichtNull;
    const bool minus = bild.vorzeichen == '-';
    const bool hatTrenner = trennerImBild ? bild.mitTrenner : enthaelt(value, sep);

    // A "-0" gets this message only if both zero and negatives are allowed. With zero forbidden
    // and negatives allowed it goes on to the later zero test.
    if (istNull && nullErlaubt_ && negativErlaubt_ && minus) {
        return melde(NULL_MIT_VORZEICHEN, fehlerkeys::ZAHL_NULL_ENTHAELT_VORZEICHEN, sep, context);
    }
    if (!negativErlaubt_ && minus) {
        // For money that forbids both, "-0" is reported as a zero; a plain number is reported for
        // its minus sign.
        if (istNull && !nullErlaubt_ && !istZahl_) {
            return melde(NULL_WERT, fehlerkeys::ZAHL_IST_NULL, sep, context);
        }
        return melde(MINUSZEICHEN, fehlerkeys::ZAHL_MIT_VORZEICHEN, sep, context);
    }

    const int d = nachkommastellen_;
    const int m = maxNachkommastellen_;
    if (d == 0 && (m == 0 || m == -1) && hatTrenner) {
        return melde(HAT_TRENNER, fehlerkeys::ZAHL_HAT_DEZIMAL_TRENNER, sep, context);
    }
    if (d > 0 && !hatTrenner) {
        return melde(OHNE_TRENNER, fehlerkeys::ZAHL_OHNE_DEZIMAL_TRENNER, sep, context);
    }
    const std::size_t nach = bild.nachkomma;
    // Exactly d places; up to m places or none; from d to m places.
    const bool nachkommaFalsch
        = (d > 0 && m == -1 && !(bild.mitTrenner && nach == static_cast<std::size_t>(d)))
          || (m > 0 && d == 0 && bild.mitTrenner && nach > static_cast<std::size_t>(m))
          || (m > 0 && d > 0
              && !(bild.mitTrenner && nach >= static_cast<std::size_t>(d) && nach <= static_cast<std::size_t>(m)));
    // Examples with a comma: d=2, m=-1 refuses "1,5"; d=0, m=3 accepts "1" but refuses "1,2345";
    // d=2, m=4 accepts "1,23" and refuses "1,23456".
    if (nachkommaFalsch) {
        return melde(NACHKOMMASTELLEN, fehlerkeys::ZAHL_FALSCHE_ANZAHL_NACHKOMMASTELLEN, sep, context);
    }
    // -1 switches the test off, while 0 refuses every value. Without a separator find returns
    // npos, and substr then takes the whole text.
    if (maxVorkommastellen_ != -1
        && !passtVorkomma(std::string_view(value).substr(0, value.find(sep)), maxVorkommastellen_)) {
        return melde(VORKOMMASTELLEN, fehlerkeys::ZAHL_ZUVIELE_VORKOMMASTELLEN, sep, context);
    }
    if (istNull && !nullErlaubt_) {
        return melde(NULL_WERT, fehlerkeys::ZAHL_IST_NULL, sep, context);
    }
    if (!fuehrendeNullenErlaubt_) {
        // A zero is leading only if something other than the separator follows: "0" and "0,5"
        // pass, "007" and "-05" do not.
        const std::size_t i = (!value.empty() && (value[0] == '+' || value[0] == '-')) ? 1 : 0;
        if (value.size() > i + 1 && value[i] == '0' && value[i + 1] != sep) {
            return melde(FUEHRENDE_NULLEN, fehlerkeys::ZAHL_HAT_FUEHRENDE_NULLEN, sep, context);
        }
    }
    // The length counts every character including sign and separator, so "-1,50" has 5. -1 means
    // no limit, and std::max keeps other negative settings from becoming huge when cast.
    if (minLaenge_ != -1 && value.size() < static_cast<std::size_t>(std::max(minLaenge_, 0))) {
        return melde(ZU_KURZ, fehlerkeys::ZAHL_ZU_KURZ, sep, context);
    }
    if (maxLaenge_ != -1 && value.size() > static_cast<std::size_t>(std::max(maxLaenge_, 0))) {
        return melde(ZU_LANG, fehlerkeys::ZAHL_ZU_LANG, sep, context);
    }
    // Without a limit on either side the value need not be parsed at all.
    if (minWertText_.empty() && maxWertText_.empty()) {
        return kFormatGueltig;
    }
    const RationalNumber zahl(value);
    if (!minWertText_.empty() && zahl.isKleiner(minWert_)) {
        return melde(ZU_KLEIN, fehlerkeys::ZAHL_ZU_KLEIN, sep, context);
    }
    if (!maxWertText_.empty() && zahl.isGroesser(maxWert_)) {
        return melde(ZU_GROSS, fehlerkeys::ZAHL_ZU_GROSS, sep, context);
    }
    return kFormatGueltig;
}

// Hands out pointers to members, so they must not outlive this format. The decimal places come
// from the separate parameter, where -1 has been turned into 0.
const boost::any* FormatDefinitionZahl::getParameter(const std::string& key) const
{
    if (key == keys::MinLaenge) {
        return &minLaengeMeta_;
    }
    if (key == keys::MaxLaenge) {
        return &maxLaengeMeta_;
    }
    if (key == keys::Feldtyp) {
        return &feldtyp_;
    }
    if (key == keys::Nachkommastellen) {
        return &nachkommastellenParameter_;
    }
    return IFormatDefinition::getParameter(key);
}

std::string FormatDefinitionZahl::getNullWert(const IMetaDataValidierung* meta,
                                              const DarstellungsInformation& info) const
{
    // Without a fixed number of places the zero is a plain "0", and meta is not touched; otherwise
    // meta must not be null. With nullen_ "00" and a comma the result is "0,00".
    if (nullen_.empty()) {
        return "0";
    }
    const DarstellungsOptionen optionen(meta->getDezimaltrenner(), info, meta->getBezugsjahr());
    return "0" + std::string(1, optionen.getDezimalTrenner()) + nullen_;
}

std::string FormatDefinitionZahl::convert(const std::string& value, const DarstellungsOptionen& options,
                                          bool toDisplay, IDefdatenSteuernummer*) const
{
    if (value.empty() || !options.hasDezimalTrenner()) {
        return value;
    }
    const std::string standard(1, options.getStandardDezimalTrenner());
    const std::string anzeige(1, options.getDezimalTrenner());
    // Replaces every occurrence and does not check the text. With '.' as standard and ',' for
    // display, "1.5" becomes "1,5" and back again.
    return toDisplay ? boost::algorithm::replace_all_copy(value, standard, anzeige)
                     : boost::algorithm::replace_all_copy(value, anzeige, standard);
}

namespace {

// A value the check would refuse for its number of digits is not parsed at all: reading a long
// text exactly costs time that grows with the square of its length. It compares as the invalid
// number, which is neither smaller nor greater than any other.
RationalNumber vergleichsWert(const std::string& value)
{
    // Counts everything except '-', ',' and '.', so a letter or a '+' adds to the number as well;
    // the value may not have passed check.
    const std::size_t ziffern = static_cast<std::size_t>(
        std::count_if(value.begin(), value.end(), [](char c) { return c != '-' && c != ',' && c != '.'; }));
    return ziffern > kMaxZiffern ? RationalNumber(1, 0) : RationalNumber(value);
}

} // namespace

// 0 does not prove equality: an overlong value also ties with every other one, so "1" and "2" can
// both tie with it although "1" is smaller.
int FormatDefinitionZahl::compare(const std::string& a, const std::string& b) const
{
    const RationalNumber links = vergleichsWert(a);
    const RationalNumber rechts = vergleichsWert(b);
    if (links.isKleiner(rechts)) {
        return -1;
    }
    return rechts.isKleiner(links) ? 1 : 0;
}

} // namespace korvelrules_51_0
