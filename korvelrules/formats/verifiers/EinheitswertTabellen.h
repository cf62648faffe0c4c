/*
 * Holds the constant data that drives checking and converting Einheitswert file references. A
 * layout row is found by state number or abbreviation and fixes length, kind digit, check
 * procedure and display mask. The office ranges are searched separately with the four-digit office
 * number. Both tables are scanned linearly, so the order of rows has no effect on the result.
 */
#pragma once
// Built-in tables of the Einheitswert file references: the layout per federal state
// and the tax offices that may issue such references.

#include <string_view>

namespace korvelrules_51_0 {

struct EWAzLandesformat {
    // One digit for NW (5) and BY (9), two for the others, matching how the start of a stored
    // value is read.
    int landesnummer;
    std::string_view kuerzel;
    // Length of the stored form.
    int laenge;
    // Tax-office digits shown in the display form.
    int finanzamtStellen;
    // Expected at index 4 of the stored form, right after the four office digits.
    char artZiffer;
    // Procedure 3 is passed on to the tax number verifier; 0, 1, 2 and 4 are weighted sums in
    // EWAzVerifier.cpp. A new number needs a case there, otherwise checking throws.
    int pruefverfahren;
    // Display mask in the pseudo-pattern language of expandPseudoRegex.
    std::string_view maske;
};

// Both alternatives have 17 digits and differ in where separators may stand. Three are office
// digits, and the remaining 14 plus four office digits and the kind digit give the stored length
// of 19.
inline constexpr std::string_view kEWAzMaske1 = "ZZZ-ZZZ-ZZZZ-ZZZ-ZZZ-Z@BB|ZZZ-ZZZ-9ZZ-ZZZZ-ZZZ-Z@BB";
inline constexpr std::string_view kEWAzMaske2 =
    "ZZ-ZZZ-9-ZZZZZZ-ZZZ-Z@BB|ZZ-ZZZ-ZZZZ-ZZZ-ZZZ-Z@BB|ZZ-ZZZ-7-ZZZZZ-ZZZZ-Z@BB";
inline constexpr std::string_view kEWAzMaske3 = "ZZ-ZZZ-ZZZZ-ZZZ-ZZZ-Z@BB|ZZ-ZZZ-9ZZ-ZZZZ-ZZZ-Z@BB";
inline constexpr std::string_view kEWAzMaske4 = "ZZ-ZZZ-ZZZZ-ZZZ-ZZZ-Z@BB|ZZ-ZZZ-7-ZZZZZ-ZZZZ-Z@BB";
// Ten digits, two of them for the office: 4 + 1 + 8 gives the stored length of 13.
inline constexpr std::string_view kEWAzMaske5 = "ZZ-ZZZ-ZZZZZ@BB";
inline constexpr std::string_view kEWAzMaske6 = "ZZZ-ZZZ-Z-ZZZZZ-Z@BB";

// The fields of a row depend on each other: the mask's digits less finanzamtStellen plus 5 must
// equal laenge. For NW that is 13 - 3 + 5 = 15.
inline constexpr EWAzLandesformat kEWAzLandesformate[] = {
    {28, "BW", 19, 2, '4', 1, kEWAzMaske2}, {9, "BY", 19, 3, '4', 0, kEWAzMaske1},
    {11, "BE", 13, 2, '0', 3, kEWAzMaske5}, {30, "BB", 19, 3, '4', 0, kEWAzMaske1},
    {24, "HB", 13, 2, '0', 3, kEWAzMaske5}, {22, "HH", 13, 2, '0', 3, kEWAzMaske5},
    {26, "HE", 19, 2, '4', 1, kEWAzMaske4}, {40, "MV", 19, 3, '4', 0, kEWAzMaske1},
    {23, "NI", 19, 2, '4', 2, kEWAzMaske3}, {5, "NW", 15, 3, '5', 4, kEWAzMaske6},
    {27, "RP", 19, 3, '4', 0, kEWAzMaske1}, {10, "SL", 19, 3, '4', 0, kEWAzMaske1},
    {32, "SN", 19, 3, '4', 0, kEWAzMaske1}, {31, "ST", 19, 3, '4', 0, kEWAzMaske1},
    {21, "SH", 13, 2, '0', 3, kEWAzMaske5}, {41, "TH", 19, 3, '4', 0, kEWAzMaske1},
};

// Inclusive ranges of issuing offices; a single office is a range of one.
struct FinanzamtBereich {
    int von;
    int bis;
};

// A gap does not reject an office: 1115 lies between two ranges, so the verifier asks the host's
// data about it.
inline constexpr FinanzamtBereich kEWAzFinanzaemter[] = {
    // 10
    {1010, 1010}, {1055, 1055}, {1060, 1060},
    // 11
    {1100, 1114}, {1116, 1127}, {1129, 1137}, {1139, 1190}, {1192, 1199},
    // 21, 22
    {2171, 2192}, {2216, 2216},
    // 23
    {2313, 2323}, {2326, 2331}, {2333, 2336}, {2338, 2338}, {2340, 2341}, {2343, 2361}, {2363, 2370},
    {2375, 2376}, {2378, 2379}, {2388, 2388},
    // 24, 26
    {2457, 2457}, {2477, 2477}, {2601, 2647},
    // 27
    {2701, 2702}, {2706, 2706}, {2708, 2710}, {2719, 2719}, {2722, 2724}, {2726, 2727}, {2729, 2732},
    {2735, 2735}, {2740, 2744},
    // 28
    {2801, 2801}, {2804, 2812}, {2814, 2816}, {2818, 2823}, {2830, 2859}, {2861, 2865}, {2869, 2871},
    {2874, 2874}, {2876, 2891}, {2899, 2899},
    // 30
    {3046, 3046}, {3048, 3053}, {3056, 3057}, {3061, 3062}, {3064, 3065},
    // 31
    {3102, 3103}, {3105, 3108}, {3110, 3110}, {3112, 3112}, {3114, 3119},
    // 32
    {3202, 3202}, {3204, 3204}, {3207, 3210}, {3213, 3214}, {3217, 3218}, {3220, 3220}, {3222, 3224},
    {3227, 3228}, {3232, 3232}, {3236, 3239},
    // 40
    {4072, 4072}, {4075, 4075}, {4079, 4082}, {4084, 4084}, {4086, 4087}, {4090, 4090},
    // 41
    {4151, 4151}, {4154, 4157}, {4159, 4159}, {4161, 4162}, {4165, 4166}, {4171, 4171},
    // 51, 52, 53
    {5101, 5183}, {5201, 5283}, {5301, 5384},
    // 91
    {9102, 9115}, {9117, 9117}, {9119, 9119}, {9121, 9121}, {9123, 9127}, {9131, 9132}, {9134, 9134},
    {9138, 9142}, {9151, 9154}, {9156, 9157}, {9159, 9159}, {9161, 9163}, {9168, 9171},
    // 92
    {9201, 9208}, {9211, 9212}, {9216, 9218}, {9220, 9223}, {9227, 9231}, {9235, 9235}, {9241, 9241},
    {9244, 9244}, {9247, 9249}, {9252, 9252}, {9254, 9255}, {9257, 9259},
};

} // namespace korvelrules_51_0
