// The formal check of a validation run over arbitrary field occurrences: names (known
// fields by path and by name, containers, unknown names), index lists, USB numbers and
// values from the fuzzer's bytes, with every formal-check mode and rule kind. The run
// must not throw, every finding must be a formal one, and every registered field value
// must have passed its checks.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <unordered_set>
#include <vector>

#include "FuzzSupport.h"
#include "korvelrules/engine/RtExternalIdentifier.h"
#include "korvelrules/engine/ValidierungsModus.h"
#include "korvelrules/formats/FormatDef.h"
#include "korvelrules/formats/FormatFactory.h"
#include "korvelrules/runtime/DatenImpl.h"
#include "korvelrules/runtime/IValidatorIntern.h"
#include "korvelrules/runtime/MetaDataValidierungIntern.h"
#include "korvelrules/runtime/MetaDatenartVZApp.h"
#include "korvelrules/runtime/MetaFeld.h"
#include "korvelrules/runtime/MetaTables.h"
#include "korvelrules/runtime/TrieNode.h"
#include "korvelrules/runtime/ValidationCommand.h"
#include "support/MetaFeldRecord.h"

using namespace korvelrules_51_0;

namespace {

const FormatDefZahl kBetrag{{}, true, true, false, 12, 2, 2, -1, 1, -1, 16, 1, "", ""};
const FormatDefString kText{{}, 1, 20, 1, 20, "", "", true, false};
const FormatDefString kUngeprueft{{}, 1, 20, 1, 20, "", "", false, true};
const FormatDefDatum kDatum{{}, "dd.MM.yyyy", false, 0};
const char* const kWerte[] = {"A", "BB", nullptr};
const FormatDefEnumeration kEnum{{}, "", kWerte, nullptr, nullptr, nullptr, "", 0};
const FormatDefJa kJa{{}, "X"};
const FormatDefVordefiniert kIdNr{{}, 11, 11, "IDNr"};

const MetaAppDef kApp{"51.0.0", ',', "Q71", 2023, 2023, "2023", "tavo", "10.0", "", true, false, "Q71", "2.0",
                      "urn:q71", "1", "urn:anhaenge", true, nullptr, 0};
const MetaContainerDef kContainer[] = {{"/A", 1, nullptr, -1, nullptr, nullptr},
                                       {"/A/L", 99, nullptr, -1, nullptr, nullptr},
                                       {"/U", 1, nullptr, 3, nullptr, nullptr},
                                       {nullptr, -1, nullptr, -1, nullptr, nullptr}};

// typ and format must be changed together: the record's concrete type is no longer visible through
// the FormatDef pointer.
MetaFeldDef feld(std::int32_t nr, const char* name, const char* pfad, std::int32_t typ, const FormatDef* format)
{
    return q71test::feldRecord(nr, name, pfad, 2, typ, format);
}

// The numbers match the positions in the table, and the part of each path before the last slash is
// a row of kContainer.
const MetaFeldDef kFelder[] = {feld(0, "Z", "/A/Z", FORMAT_ZAHL, &kBetrag),
                               feld(1, "T", "/A/L/T", FORMAT_STRING, &kText),
                               feld(2, "F", "/A/F", FORMAT_STRING, &kUngeprueft),
                               feld(3, "D", "/A/L/D", FORMAT_DATUM, &kDatum),
                               feld(4, "E", "/A/E", FORMAT_ENUMERATION, &kEnum),
                               feld(5, "J", "/A/J", FORMAT_JA, &kJa),
                               feld(6, "I", "/U/I", FORMAT_VORDEFINIERT, &kIdNr),
                               MetaFeldDef{}};
// The tables are passed to init without a length, so the closing null here, the empty last record
// of kFelder and the null row of kContainer must stay last.
const MetaFeldDef* const kTabellen[] = {kFelder, nullptr};

// The choosing byte is taken modulo the number of entries, so adding or reordering names changes
// what a saved input replays.
const char* const kNamen[] = {"/A/Z", "/A/L/T", "/A/F", "/A/L/D", "/A/E", "/A/J", "/U/I", "Z", "T",
                              "/A/L", "/A",     "/U",   "/X/Y",   "",     "/A/L/T/", "/"};

// Built on the first call and kept for the whole process. All runs share this one object, so a run
// must not change it, or results would depend on earlier inputs.
MetaDatenartVZApp& formular()
{
    static MetaDatenartVZApp* app = [] {
        auto* a = new MetaDatenartVZApp();
        a->init(kApp, kTabellen, kContainer, nullptr);
        // Line feed, carriage return and 32 to 255 are allowed; a tab (9), for example, is not.
        std::unordered_set<unsigned> erlaubt{10, 13};
        for (unsigned c = 32; c <= 255; ++c) {
            erlaubt.insert(c);
        }
        a->getRegelmengenMeta()->setErlaubteCodepoints(erlaubt);
        a->getRegelmengenMeta()->setErlaubteZeichen(TrieNode());
        return a;
    }();
    return *app;
}

// With no rules to run, findings can only come from the formal check, which the regelPfad check
// below relies on.
class KeineRegeln : public IValidatorIntern {
public:
    void init(RuntimeController*) override {}
    void pruefeRegeln(RuntimeController*, const ValidierungsModus*) override {}
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    q71fuzz::Input input(data, size);
    ValidierungsModus modus;
    // The modes run from 0 to 2, the rule kinds from 0 to 3. Exhausted input reads as 0, so an
    // empty input still runs with both at 0 and no values.
    modus.formalePruefungModus = static_cast<int>(input.byte() % 3);
    modus.regelart = static_cast<int>(input.byte() % 4);
    DatenImpl daten;
    // A deque does not move its elements when it grows at the end, so the addresses given to
    // addWert stay valid; a vector could reallocate and leave them dangling.
    std::deque<RtExternalIdentifier> ids;
    // A non-zero byte announces another occurrence. A zero byte or the end of the input stops the
    // loop, and 64 is the upper limit.
    for (int n = 0; n < 64 && input.byte() != 0; ++n) {
        const std::string name = kNamen[input.byte() % (sizeof(kNamen) / sizeof(kNamen[0]))];
        std::vector<long> indices(input.byte() % 5);
        for (long& index : indices) {
            // Subtracting 2 brings in negative indices: byte 0 gives -2, byte 255 gives 253. The
            // USB number below runs from -2 to 5 in the same way.
            index = static_cast<long>(input.byte()) - 2;
        }
        const int usb = static_cast<int>(input.byte() % 8) - 2;
        ids.emplace_back(name, indices, usb);
        daten.addWert(&ids.back(), input.text());
    }
    KeineRegeln regeln;
    ErgebnisFacade ergebnis;
    ValidationCommand command(&regeln, &modus, formular().getRegelmengenMeta(), nullptr);
    command.execute(&daten, {}, &ergebnis);
    for (const ErgebnisEintrag& befund : ergebnis.getEintraege()) {
        Q71_FUZZ_CHECK(befund.regelPfad == "formalePruefung");
        Q71_FUZZ_CHECK(!befund.regelId.empty());
    }
    // Rule kinds 1 and 2 must not report anything, whatever the values look like.
    const bool melden = modus.regelart == 0 || modus.regelart == 3;
    Q71_FUZZ_CHECK(melden || ergebnis.getEintraege().empty());
    // A registered field value passed its checks: not empty, no blank at either end.
    for (const auto& [id, wert] : daten.getWerte()) {
        const MetaFeld* feld = formular().getFeld(id.getName());
        // Names that lead to no field and fields exempt from checking promise nothing about their
        // stored value.
        if (feld == nullptr || feld->isOhnePruefung()) {
            continue;
        }
        const auto& indices = id.getIndices();
        // The state is asked by the field's unique name, not by the name the fuzzer supplied.
        // Narrowing the indices to int is harmless, as they lie between -2 and 253.
        const RtInternalIdentifier intern(feld->getUniqueName(), std::vector<int>(indices.begin(), indices.end()),
                                          id.getUsb());
        // A value that was not registered is skipped. If a field occurs twice with the same
        // indices and USB number, both rounds test the one stored value.
        if (command.getState().hasWert(intern)) {
            const std::string& gespeichert = command.getState().getRohwert(intern);
            // The empty test must come first, because front() and back() are undefined on an empty
            // string.
            Q71_FUZZ_CHECK(!gespeichert.empty() && gespeichert.front() != ' ' && gespeichert.back() != ' ');
        }
    }
    return 0;
}
