#include "ustq71/UStQ71PrintKlassen.h"

#include "comp/tavooxa2/print/BlockVariableAttendant.h"
#include "comp/tavooxa2/print/ErklIteratorAttendant.h"
#include "comp/tavooxa2/print/PropertyPublisherAttendant.h"
#include "platform/print2/ObjectFactory.h"
#include "ustq71/UStQ71GenericIteratorAttendant.h"

namespace tavo::ustq71 {

namespace {

template <class T>
print2::ObjectAllocatorBase* allokator()
{
    return new print2::ObjectAllocator<T>();
}

}  // namespace

const std::vector<oxa2::PrintKlasse>& getPrintKlassen()
{
    static const std::vector<oxa2::PrintKlasse> klassen = {
        {"PropertyPublisherAttendant", allokator<print2::PropertyPublisherAttendant>},
        {"UStQ71GenericIteratorAttendant", allokator<UStQ71GenericIteratorAttendant>},
        {"ErklIteratorAttendant", allokator<print2::ErklIteratorAttendant>},
        {"UStQ71Vorbereitung", nullptr},
        {"XMLHaruDruckUStQ71Bearbeitungshinweis", nullptr},
        {"Bedingung_nichtFuerFABestimmt", nullptr},
        {"Bedingung_istVorschau", nullptr},
        {"Bedingung_hatKennzahl_istSachbereichswechsel", nullptr},
        {"Bedingung_hatKennzahl_istErstesFeld", nullptr},
        {"Bedingung_hatKennzahl_keinSachbereichswechsel", nullptr},
        {"Bedingung_hatMZI_1", nullptr},
        {"Bedingung_hatMZI_1_istSachbereichswechsel", nullptr},
        {"Bedingung_hatUSB", nullptr},
        {"Bedingung_hatUSB_hatKennzahl", nullptr},
        {"Bedingung_hatUSB_hatMZI_1_istSachbereichswechsel", nullptr},
        {"Bedingung_mitSendAuthVersendet", nullptr},
        {"Bedingung_istFZDoderKEeU", nullptr},
        {"BlockVariableAttendant", allokator<print2::BlockVariableAttendant>},
        {"Bedingung_hatHilfsspalte", nullptr},
        {"Bedingung_hatKennzahl", nullptr},
    };
    return klassen;
}

}  // namespace tavo::ustq71
