/*
 * Turns the parameters of a print template element into a framed box of lines and texts. The
 * element's constructor registers the attribute names, and render reads them back, logs and gives
 * up if a mandatory one cannot be used, and otherwise adds a new box to the output container. The
 * box builds its drawing elements while it is constructed, so its origin, sizes and line width
 * must be set in the initializer list before the first frame or text is added.
 */
#include "ustq71/UStQ71Bearbeitungshinweis.h"

#include "comp/tavooxa2/print/PrintLog.h"
#include "util/TraceScope.h"

namespace tavo::ustq71 {

namespace p2 = print2;

namespace {

// The lower frames start at kHoeheZeile and are also kHoeheZeile high, so 20 + 20 has to equal
// kHoeheBox for them to end on the outer bottom line.
constexpr double kHoeheBox = 40;
constexpr double kHoeheZeile = 20;

}  // namespace

UStQ71Bearbeitungshinweis::UStQ71Bearbeitungshinweis(const p2::DruckPosInfo& position, const std::string& titel,
                                                     const std::string& textzeile1, const std::string& textzeile2,
                                                     const std::string& vermerk, int breiteVermerk, double breite,
                                                     double ursprungX, double ursprungY, double textSchriftgroesse,
                                                     double titelSchriftgroesse, float abstand, double linienbreite)
    : p2::DruckZeile(position),
      breite_(breite),
      ursprungX_(ursprungX),
      ursprungY_(ursprungY),
      textSchriftgroesse_(textSchriftgroesse),
      titelSchriftgroesse_(titelSchriftgroesse),
      linienbreite_(linienbreite),
      abstand_(abstand)
{
    setAbstandDavor(p2::DruckPositionRel("10"));
    setAbstandDanach(p2::DruckPositionRel("2"));
    const double b = breiteVermerk;
    rahmen(0, 0, breite_, kHoeheBox);
    rahmen(0, kHoeheZeile, breite_, kHoeheZeile);
    // The cell is measured back from the right edge: with breite 176 and breiteVermerk 60 it runs
    // from x = 116 to 176, and its text starts at 118 with a width of 56, leaving 2 on either
    // side.
    rahmen(breite_ - b, kHoeheZeile, b, kHoeheZeile);
    text(2, 1, titel, titelSchriftgroesse_, breite_ - 4);
    text(2, 8, textzeile1, textSchriftgroesse_, breite_ - 4);
    text(2, 14, textzeile2, textSchriftgroesse_, breite_ - 4);
    text(breite_ - b + 2, 21, vermerk, textSchriftgroesse_, b - 4);
}

UStQ71Bearbeitungshinweis::~UStQ71Bearbeitungshinweis() = default;

void UStQ71Bearbeitungshinweis::rahmen(double x, double y, double breite, double hoehe)
{
    // Callers pass positions inside the box; the origin is added here and in text() and nowhere
    // else, so adding it at a call site would shift the element twice.
    const double x0 = ursprungX_ + x;
    const double y0 = ursprungY_ + y;
    add(new p2::DruckLinieWaagrecht(p2::DruckPosInfo(x0, y0), breite, linienbreite_));
    add(new p2::DruckLinieWaagrecht(p2::DruckPosInfo(x0, y0 + hoehe), breite, linienbreite_));
    add(new p2::DruckLinieSenkrecht(p2::DruckPosInfo(x0, y0), hoehe, linienbreite_));
    add(new p2::DruckLinieSenkrecht(p2::DruckPosInfo(x0 + breite, y0), hoehe, linienbreite_));
}

void UStQ71Bearbeitungshinweis::text(double x, double y, const std::string& text, double schriftgroesse,
                                     double breite)
{
    // An empty string adds no element at all, so an optional line simply leaves its place blank
    // while the frames stay as they are.
    if (text.empty()) {
        return;
    }
    auto* t = new p2::DruckText(p2::DruckPosInfo(ursprungX_ + x, ursprungY_ + y), text, schriftgroesse);
    // A zero-width cell leaves the text unwrapped rather than one letter a line.
    if (breite > 0) {
        t->setBreite(breite);
    }
    add(t);
}

XMLHaruDruckUStQ71Bearbeitungshinweis::XMLHaruDruckUStQ71Bearbeitungshinweis()
{
    // These names must match the strings that render() asks for.
    addAttributeParameter("titel", PARAMETER_TEXT);
    addAttributeParameter("textzeile1", PARAMETER_TEXT);
    addAttributeParameter("textzeile2", PARAMETER_TEXT);
    addAttributeParameter("vermerk", PARAMETER_TEXT);
    addAttributeParameter("breitevermerk", PARAMETER_INT);
}

XMLHaruDruckUStQ71Bearbeitungshinweis::~XMLHaruDruckUStQ71Bearbeitungshinweis() = default;

void XMLHaruDruckUStQ71Bearbeitungshinweis::render(p2::DruckKanal& /*kanal*/, p2::DruckContainer& ausgabe)
{
    const util::TraceScope trace(0, "tavo::ustq71::XMLHaruDruckUStQ71Bearbeitungshinweis::render");
    const p2::DruckPosInfo position = getPrintCoordinates();
    if (!isParameterGefunden("titel")) {
        p2::printLog(4, "Angaben zum Titel fuer die USt-Q71-Bearbeitungsbox fehlt - Ausgabe wird ignoriert!");
        return;
    }
    int breiteVermerk = 0;
    // The number is read only once the attribute has been found; a missing attribute and one that
    // cannot be read as an integer end the same way.
    if (!isParameterGefunden("breitevermerk") || !getParameterAsInt("breitevermerk", breiteVermerk)) {
        p2::printLog(4, "Breite fuer die Box des Datenverfassungsmerks des Bearbeitungshinweises ist nicht gesetzt. "
                        "Ausgabe wird ignoriert");
        return;
    }
    std::string titel;
    std::string textzeile1;
    std::string textzeile2;
    std::string vermerk;
    // Of these four only titel was checked for presence; any string still empty after its read is
    // dropped by text().
    getParameterAsString("titel", titel);
    getParameterAsString("textzeile1", textzeile1);
    getParameterAsString("textzeile2", textzeile2);
    getParameterAsString("vermerk", vermerk);
    // Only x comes from the element's coordinates, y is fixed at 0. The default origin then moves
    // the drawing by 1 in both directions.
    ausgabe.add(new UStQ71Bearbeitungshinweis(p2::DruckPosInfo(position.x, 0), titel, textzeile1, textzeile2, vermerk,
                                              breiteVermerk));
}

}  // namespace tavo::ustq71
