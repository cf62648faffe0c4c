#pragma once
// Verifiers with built-in rules and no state data: the personal identification number
// "IDNr", the business identification numbers "WirtschaftsIdentifikationsnummer" and
// "WirtschaftsIdentifikationsnummerU", the criminal-case file number
// "StrafAktenzeichen" and the short dates "DATUM_MMJJ" and "DATUM_TTMMJJ".

#include "korvelrules/formats/verifiers/IFeldtypVordefiniert.h"

namespace korvelrules_51_0 {

class IdNrVerifier : public IFeldtypVordefiniert {
public:
    static const IdNrVerifier& getInstance();
    // 0, 701 (not digits), 702 (digit distribution), 703 (length), 704 (check digit)
    // or 705 (a valid test number, beginning with '0').
    int check(const std::string& value, IDefdatenSteuernummer* definitionData) const override;
    // Exactly one digit value repeats, at most three times and never three in a row.
    static bool pruefeZiffernverteilung(const std::string& value);
    // ISO 7064 MOD 11,10 over the first ten digits.
    static bool pruefePruefziffer(const std::string& value);
};

class WIdNrVerifier : public IFeldtypVordefiniert {
public:
    static const WIdNrVerifier& getInstance();
    // 0, 1701 (shape) or 1702 (check digit).
    int check(const std::string& value, IDefdatenSteuernummer* definitionData) const override;
};

class WIdNrUVerifier : public IFeldtypVordefiniert {
public:
    static const WIdNrUVerifier& getInstance();
    // 0, 1901 (shape) or 1902 (check digit).
    int check(const std::string& value, IDefdatenSteuernummer* definitionData) const override;
};

class StrafAzVerifier : public IFeldtypVordefiniert {
public:
    static const StrafAzVerifier& getInstance();
    // 0, 1801 (shape) or 1802 (check digit).
    int check(const std::string& value, IDefdatenSteuernummer* definitionData) const override;
    // The check digit is defined on wrapping two's-complement 64-bit arithmetic.
    static int berechnePruefziffer(int dienststelle, int jahr, int laufendeNummer);
};

class DatumMMJJVerifier : public IFeldtypVordefiniert {
public:
    static const DatumMMJJVerifier& getInstance();
    // 0 or 401.
    int check(const std::string& value, IDefdatenSteuernummer* definitionData) const override;
};

class DatumTTMMJJVerifier : public IFeldtypVordefiniert {
public:
    static const DatumTTMMJJVerifier& getInstance();
    // 0 or 401.
    int check(const std::string& value, IDefdatenSteuernummer* definitionData) const override;
};

} // namespace korvelrules_51_0
