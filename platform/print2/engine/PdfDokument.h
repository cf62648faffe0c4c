#pragma once

#include <string>

#include "platform/print2/DruckElemente.h"

namespace tavo::print2 {

// A PDF of A4 pages written with libHaru, in the base-14 fonts Helvetica and
// Helvetica-Bold with WinAnsi encoding.
class PdfDokument final : public DruckZeichner {
public:
    static constexpr double kBreiteMm = 210.0;
    static constexpr double kHoeheMm = 297.0;

    PdfDokument();
    ~PdfDokument() override;
    PdfDokument(const PdfDokument&) = delete;
    PdfDokument& operator=(const PdfDokument&) = delete;

    // False once libHaru reported an error; fehler() says which.
    bool isOk() const { return fehler_.empty(); }
    const std::string& fehler() const { return fehler_; }

    void neueSeite();
    void setTitel(const std::string& utf8);
    // The whole file; empty after an error.
    std::string speichere();

    double textBreite(const std::string& text, double schriftgroesse, bool fett) const override;
    void text(double x, double y, const std::string& text, double schriftgroesse, bool fett, double drehung,
              double grau) override;
    void linie(double x1, double y1, double x2, double y2, double linienbreite) override;
    void rechteck(double x, double y, double breite, double hoehe, double linienbreite) override;

    // Called by libHaru's error handler.
    void meldeFehler(unsigned long code, unsigned long detail);

private:
    struct Haru;
    Haru* haru_;
    std::string fehler_;
};

}  // namespace tavo::print2
