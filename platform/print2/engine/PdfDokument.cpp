/*
 * Draws texts, lines and rectangles into a libHaru document and returns the finished file as
 * bytes. Callers work in millimetres from the top left corner; each drawing method converts to
 * points from the bottom left, as PDF counts. Drawing goes to the page opened last by neueSeite
 * and does nothing before the first one. libHaru's error handler stores the first error in
 * fehler_, after which page, title, drawing and saving calls do nothing, so a caller may draw a
 * whole document and test isOk once at the end.
 */
#include "platform/print2/engine/PdfDokument.h"

#include <hpdf.h>

#include <cmath>
#include <cstdio>

#include "platform/print2/EngineLog.h"
#include "platform/print2/engine/Cp1252.h"

namespace tavo::print2 {

namespace {

// A point is 1/72 inch and an inch 25.4 mm, so 1 mm is about 2.835 points and the page width of
// 210 mm about 595.3.
constexpr double kPunkteJeMm = 72.0 / 25.4;
// The ascent of Helvetica: the baseline lies this far below the top of a line.
constexpr double kOberlaenge = 0.8;

void haruFehler(HPDF_STATUS code, HPDF_STATUS detail, void* nutzer)
{
    // Returns normally, so the failing libHaru call goes back to its caller and the run carries on
    // with the error noted.
    static_cast<PdfDokument*>(nutzer)->meldeFehler(code, detail);
}

}  // namespace

// Keeps the libHaru types out of the header. Page and fonts belong to pdf and go with it in
// HPDF_Free.
struct PdfDokument::Haru {
    HPDF_Doc pdf = nullptr;
    HPDF_Page seite = nullptr;
    HPDF_Font normal = nullptr;
    HPDF_Font fett = nullptr;
};

PdfDokument::PdfDokument() : haru_(new Haru())
{
    // libHaru keeps this for the handler, so the object must stay at its address; copying is
    // deleted in the class.
    haru_->pdf = HPDF_New(haruFehler, this);
    if (haru_->pdf == nullptr) {
        fehler_ = "libHaru kann kein Dokument anlegen";
        return;
    }
    HPDF_SetCompressionMode(haru_->pdf, HPDF_COMP_ALL);
    // The encoding has to match the bytes that utf8ToCp1252 produces, or umlauts would print as
    // other characters.
    haru_->normal = HPDF_GetFont(haru_->pdf, "Helvetica", "WinAnsiEncoding");
    haru_->fett = HPDF_GetFont(haru_->pdf, "Helvetica-Bold", "WinAnsiEncoding");
    HPDF_SetInfoAttr(haru_->pdf, HPDF_INFO_CREATOR, "tavoprint2");
}

PdfDokument::~PdfDokument()
{
    if (haru_->pdf != nullptr) {
        HPDF_Free(haru_->pdf);
    }
    delete haru_;
}

void PdfDokument::meldeFehler(unsigned long code, unsigned long detail)
{
    // Later errors tend to follow from the first, so only that one is kept.
    if (fehler_.empty()) {
        char text[96];
        std::snprintf(text, sizeof text, "libHaru-Fehler 0x%04lX (Detail %lu)", code, detail);
        fehler_ = text;
    }
}

void PdfDokument::neueSeite()
{
    if (!isOk()) {
        return;
    }
    haru_->seite = HPDF_AddPage(haru_->pdf);
    if (haru_->seite != nullptr) {
        HPDF_Page_SetSize(haru_->seite, HPDF_PAGE_SIZE_A4, HPDF_PAGE_PORTRAIT);
    }
}

void PdfDokument::setTitel(const std::string& utf8)
{
    if (!isOk()) {
        return;
    }
    bool ersetzt = false;
    HPDF_SetInfoAttr(haru_->pdf, HPDF_INFO_TITLE, utf8ToCp1252(utf8, ersetzt).c_str());
}

std::string PdfDokument::speichere()
{
    if (!isOk() || HPDF_SaveToStream(haru_->pdf) != HPDF_OK) {
        return std::string();
    }
    std::string datei(HPDF_GetStreamSize(haru_->pdf), '\0');
    // Goes in as the size of the buffer and comes back as the number of bytes read, to which the
    // result is then cut.
    HPDF_UINT32 gelesen = static_cast<HPDF_UINT32>(datei.size());
    HPDF_ResetStream(haru_->pdf);
    HPDF_ReadFromStream(haru_->pdf, reinterpret_cast<HPDF_BYTE*>(datei.data()), &gelesen);
    datei.resize(gelesen);
    // Reading can fail too; a partial file is not handed out.
    return isOk() ? datei : std::string();
}

// Needs fonts but no page, so bands can be wrapped before the first page exists.
double PdfDokument::textBreite(const std::string& text, double schriftgroesse, bool fett) const
{
    HPDF_Font font = fett ? haru_->fett : haru_->normal;
    if (font == nullptr || text.empty()) {
        return 0;
    }
    bool ersetzt = false;
    const std::string bytes = utf8ToCp1252(text, ersetzt);
    const HPDF_TextWidth breite =
        HPDF_Font_TextWidth(font, reinterpret_cast<const HPDF_BYTE*>(bytes.data()), static_cast<HPDF_UINT>(bytes.size()));
    // libHaru gives the width in thousandths of the font size: 5000 units at 9 points are 45
    // points, or 15.875 mm.
    return static_cast<double>(breite.width) * schriftgroesse / 1000.0 / kPunkteJeMm;
}

void PdfDokument::text(double x, double y, const std::string& text, double schriftgroesse, bool fett, double drehung,
                       double grau)
{
    if (!isOk() || haru_->seite == nullptr || text.empty()) {
        return;
    }
    bool ersetzt = false;
    const std::string bytes = utf8ToCp1252(text, ersetzt);
    // Reported when drawing and not in textBreite, which may measure the same text before.
    if (ersetzt) {
        engineLog(3, "Zeichen ausserhalb der Codepage 1252 werden als '?' gedruckt: " + text);
    }
    HPDF_Page s = haru_->seite;
    const double px = x * kPunkteJeMm;
    // y is the top of the line, PDF wants the baseline from below: y = 10 at 10 points gives 813.5
    // - 8 = 805.5 points.
    const double py = (kHoeheMm - y) * kPunkteJeMm - schriftgroesse * kOberlaenge;
    const double rad = drehung * M_PI / 180.0;
    HPDF_Page_SetGrayFill(s, static_cast<HPDF_REAL>(grau));
    HPDF_Page_BeginText(s);
    HPDF_Page_SetFontAndSize(s, fett ? haru_->fett : haru_->normal, static_cast<HPDF_REAL>(schriftgroesse));
    // Rotation matrix: a positive angle turns the text counter-clockwise about the start of its
    // baseline.
    HPDF_Page_SetTextMatrix(s, static_cast<HPDF_REAL>(std::cos(rad)), static_cast<HPDF_REAL>(std::sin(rad)),
                            static_cast<HPDF_REAL>(-std::sin(rad)), static_cast<HPDF_REAL>(std::cos(rad)),
                            static_cast<HPDF_REAL>(px), static_cast<HPDF_REAL>(py));
    HPDF_Page_ShowText(s, bytes.c_str());
    HPDF_Page_EndText(s);
    HPDF_Page_SetGrayFill(s, 0);
}

void PdfDokument::linie(double x1, double y1, double x2, double y2, double linienbreite)
{
    if (!isOk() || haru_->seite == nullptr) {
        return;
    }
    HPDF_Page s = haru_->seite;
    // The width has to be set before MoveTo, since libHaru accepts no graphics state changes once
    // a path is begun.
    HPDF_Page_SetLineWidth(s, static_cast<HPDF_REAL>(linienbreite * kPunkteJeMm));
    HPDF_Page_MoveTo(s, static_cast<HPDF_REAL>(x1 * kPunkteJeMm), static_cast<HPDF_REAL>((kHoeheMm - y1) * kPunkteJeMm));
    HPDF_Page_LineTo(s, static_cast<HPDF_REAL>(x2 * kPunkteJeMm), static_cast<HPDF_REAL>((kHoeheMm - y2) * kPunkteJeMm));
    HPDF_Page_Stroke(s);
}

void PdfDokument::rechteck(double x, double y, double breite, double hoehe, double linienbreite)
{
    if (!isOk() || haru_->seite == nullptr) {
        return;
    }
    HPDF_Page s = haru_->seite;
    HPDF_Page_SetLineWidth(s, static_cast<HPDF_REAL>(linienbreite * kPunkteJeMm));
    // The rectangle is anchored at its lower left corner: y = 20 with height 30 lies 297 - 20 - 30
    // = 247 mm above the bottom.
    HPDF_Page_Rectangle(s, static_cast<HPDF_REAL>(x * kPunkteJeMm),
                        static_cast<HPDF_REAL>((kHoeheMm - y - hoehe) * kPunkteJeMm),
                        static_cast<HPDF_REAL>(breite * kPunkteJeMm), static_cast<HPDF_REAL>(hoehe * kPunkteJeMm));
    HPDF_Page_Stroke(s);
}

}  // namespace tavo::print2
