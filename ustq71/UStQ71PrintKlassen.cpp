/*
 * Pairs each print class name with a function that makes an allocator for that class, so that a
 * print class can be found by text. The table holds function pointers only: no allocator or print
 * object exists until a maker is called. The names are plain strings that the compiler does not
 * check against the template argument beside them, so renaming a class means changing both halves
 * of its row.
 */
#include "ustq71/UStQ71PrintKlassen.h"

#include "comp/tavooxa2/print/BlockVariableAttendant.h"
#include "comp/tavooxa2/print/ErklIteratorAttendant.h"
#include "comp/tavooxa2/print/PropertyPublisherAttendant.h"
#include "comp/tavooxa2/print/expressions/Bedingungen.h"
#include "platform/print2/ObjectFactory.h"
#include "ustq71/UStQ71Bearbeitungshinweis.h"
#include "ustq71/UStQ71GenericIteratorAttendant.h"
#include "ustq71/UStQ71Vorbereitung.h"

namespace tavo::ustq71 {

namespace {

// Gives every class a maker with the same signature, which is what lets different classes share
// one table.
template <class T>
print2::ObjectAllocatorBase* allocator()
{
    // Each call makes a new allocator and no pointer to it is kept here, so the caller has to take
    // it over.
    return new print2::ObjectAllocator<T>();
}

}  // namespace

const std::vector<oxa2::PrintKlasse>& getPrintKlassen()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const std::vector<oxa2::PrintKlasse> klassen = {
        {"PropertyPublisherAttendant", &allocator<print2::PropertyPublisherAttendant>},
        {"UStQ71GenericIteratorAttendant", &allocator<UStQ71GenericIteratorAttendant>},
        {"ErklIteratorAttendant", &allocator<print2::ErklIteratorAttendant>},
        {"UStQ71Vorbereitung", &allocator<UStQ71Vorbereitung>},
        {"XMLHaruDruckUStQ71Bearbeitungshinweis", &allocator<XMLHaruDruckUStQ71Bearbeitungshinweis>},
        {"Bedingung_nichtFuerFABestimmt", &allocator<print2::Bedingung_nichtFuerFABestimmt>},
        {"Bedingung_istVorschau", &allocator<print2::Bedingung_istVorschau>},
        {"Bedingung_hatKennzahl_istSachbereichswechsel", &allocator<print2::Bedingung_hatKennzahl_istSachbereichswechsel>},
        {"Bedingung_hatKennzahl_istErstesFeld", &allocator<print2::Bedingung_hatKennzahl_istErstesFeld>},
        {"Bedingung_hatKennzahl_keinSachbereichswechsel", &allocator<print2::Bedingung_hatKennzahl_keinSachbereichswechsel>},
        {"Bedingung_hatMZI_1", &allocator<print2::Bedingung_hatMZI_1>},
        {"Bedingung_hatMZI_1_istSachbereichswechsel", &allocator<print2::Bedingung_hatMZI_1_istSachbereichswechsel>},
        {"Bedingung_hatUSB", &allocator<print2::Bedingung_hatUSB>},
        {"Bedingung_hatUSB_hatKennzahl", &allocator<print2::Bedingung_hatUSB_hatKennzahl>},
        {"Bedingung_hatUSB_hatMZI_1_istSachbereichswechsel", &allocator<print2::Bedingung_hatUSB_hatMZI_1_istSachbereichswechsel>},
        {"Bedingung_mitSendAuthVersendet", &allocator<print2::Bedingung_mitSendAuthVersendet>},
        {"Bedingung_istFZDoderKEeU", &allocator<print2::Bedingung_istFZDoderKEeU>},
        {"BlockVariableAttendant", &allocator<print2::BlockVariableAttendant>},
        {"Bedingung_hatHilfsspalte", &allocator<print2::Bedingung_hatHilfsspalte>},
        {"Bedingung_hatKennzahl", &allocator<print2::Bedingung_hatKennzahl>},
    };
    return klassen;
}

}  // namespace tavo::ustq71
