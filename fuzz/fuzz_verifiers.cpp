// Every verifier of the predefined field types by name, the first byte picking the type: the check
// answers 0 or one of the type's ids and conversions in both directions never crash. A failure of
// the verifiers' own making (a value without state number) is a std::runtime_error; the missing
// definition data of a type that needs them a std::invalid_argument.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "FuzzSupport.h"
#include "korvelrules/formats/verifiers/FeldtypVordefiniertFactory.h"
#include "korvelrules/verifiers/FakeDefdaten.h"

namespace {

const char* const kTypen[] = {"IDNr", "Steuernummer", "Bundesfinanzamtsnummer", "Laenderkuerzel", "UStIdNr",
                              "Bundessteuernummer", "EMail", "IBAN", "BIC", "DATUM_MMJJ", "DATUM_TTMMJJ",
                              "deutscheUStIdNr", "EinheitswertAktenzeichen", "WirtschaftsIdentifikationsnummer",
                              "StrafAktenzeichen", "WirtschaftsIdentifikationsnummerU", "IBANinternational"};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace korvelrules_51_0;
    q71fuzz::Input input(data, size);
    const unsigned choice = input.byte();
    const char* typ = kTypen[choice % (sizeof(kTypen) / sizeof(kTypen[0]))];
    const bool withData = (choice & 0x80) == 0;
    const std::string value = input.rest();

    const IFeldtypVordefiniert& verifier = FeldtypVordefiniertFactory::getInstance().getFeldtyp(typ);
    testing::FakeDefdaten fake;
    fake.einheitswertFinanzaemter = {2812, 1100};
    IDefdatenSteuernummer* definitionData = withData ? &fake : nullptr;
    try {
        const int id = verifier.check(value, definitionData);
        Q71_FUZZ_CHECK(id == 0 || (id >= 101 && id <= 2003));
    } catch (const std::runtime_error&) {
    } catch (const std::invalid_argument&) {
        Q71_FUZZ_CHECK(definitionData == nullptr);
    }
    try {
        const KonvertierungsErgebnis display = verifier.convertToDisplay(value, definitionData);
        if (display.second.empty()) {
            verifier.convertFromDisplay(display.first, definitionData);
        }
    } catch (const std::runtime_error&) {
    } catch (const std::invalid_argument&) {
        Q71_FUZZ_CHECK(definitionData == nullptr);
    }
    try {
        verifier.convertFromDisplay(value, definitionData);
    } catch (const std::runtime_error&) {
    } catch (const std::invalid_argument&) {
        Q71_FUZZ_CHECK(definitionData == nullptr);
    }
    return 0;
}
