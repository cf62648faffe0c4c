#include "ustq71/UStQ71PrintKlassen.h"

namespace tavo::ustq71 {

const std::vector<oxa2::PrintKlasse>& getPrintKlassen()
{
    static const std::vector<oxa2::PrintKlasse> klassen = {
        {"PropertyPublisherAttendant", nullptr},
        {"UStQ71GenericIteratorAttendant", nullptr},
        {"ErklIteratorAttendant", nullptr},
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
        {"BlockVariableAttendant", nullptr},
        {"Bedingung_hatHilfsspalte", nullptr},
        {"Bedingung_hatKennzahl", nullptr},
    };
    return klassen;
}

}  // namespace tavo::ustq71
