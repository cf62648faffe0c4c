#pragma once
// Check-digit rules of the VAT identification numbers, one validator per prefix, and
// the process-wide registry that finds them.

#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace korvelrules_51_0 {

class IUstIdNrValidator {
public:
    virtual ~IUstIdNrValidator();
    // rest: the number without its two-letter prefix.
    virtual bool isValid(const std::string& rest) const = 0;
    virtual std::string getLaenderkennzeichen() const = 0;
};

// Routines shared by the country rules.
class UstIdNrValidatorBase {
public:
    virtual ~UstIdNrValidatorBase();

protected:
    // The digit sum of 2d.
    static int luhnDoppelt(int ziffer);
    static bool istGrossbuchstabe(char c);
    static bool istZiffer(char c);
    // Digit values of every character; empty when any character is not a digit.
    static std::vector<int> toZiffern(const std::string& text);
    // The decimal number of a digit text modulo m, digit by digit.
    static int restModulo(const std::string& ziffern, int m);
    // Sum of digits[start + i] * weights[i]; the caller makes sure the digits reach.
    static long long gewichteteSumme(const std::vector<int>& ziffern, std::initializer_list<int> gewichte,
                                     std::size_t start = 0);
    // Strict integer read of a part of the text (see parseStrictInteger).
    static bool leseZahl(const std::string& text, long long& out);
    static bool isValidDate(const std::string& text, const std::string& pattern);
};

// German rule (ISO 7064 MOD 11,10); the business identification number allows a
// leading zero, the VAT id does not.
class DeutschlandValidator final : public IUstIdNrValidator, public UstIdNrValidatorBase {
public:
    explicit DeutschlandValidator(bool fuehrendeNullErlaubt);
    bool isValid(const std::string& rest) const override;
    std::string getLaenderkennzeichen() const override;

private:
    bool fuehrendeNullErlaubt_;
};

// Czech rule; the ten-digit personal numbers depend on today's year, which the
// registry takes from the German local date.
class TschechienValidator final : public IUstIdNrValidator, public UstIdNrValidatorBase {
public:
    using JahrQuelle = std::function<int()>;
    explicit TschechienValidator(JahrQuelle aktuellesJahr);
    bool isValid(const std::string& rest) const override;
    std::string getLaenderkennzeichen() const override;

private:
    bool isValidPersonalNeun(const std::string& rest) const;
    bool isValidSonderNeun(const std::string& rest) const;
    bool isValidZehn(const std::string& rest) const;
    JahrQuelle aktuellesJahr_;
};

class UstIdNrValidatorRegistry {
public:
    static const UstIdNrValidatorRegistry& getInstance();

    // The validator of a prefix, or null.
    const IUstIdNrValidator* findValidator(const std::string& prefix) const;
    // The German validator that allows a leading zero.
    const IUstIdNrValidator& getWIdNrValidator() const;

    UstIdNrValidatorRegistry(const UstIdNrValidatorRegistry&) = delete;
    UstIdNrValidatorRegistry& operator=(const UstIdNrValidatorRegistry&) = delete;

private:
    UstIdNrValidatorRegistry();
    std::map<std::string, std::unique_ptr<IUstIdNrValidator>> validators_;
    std::unique_ptr<IUstIdNrValidator> widnrValidator_;
};

} // namespace korvelrules_51_0
