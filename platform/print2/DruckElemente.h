#pragma once

#include <string>
#include <vector>

#include "platform/print2/BaseObject.h"

namespace tavo::print2 {

// Positions and lengths are millimetres, font sizes points. Coordinates grow
// to the right and downwards.

// A length parsed from template text ("12", "12.5", "-3").
class PRINT2_EXPORT DruckPosition {
public:
    DruckPosition() = default;
    explicit DruckPosition(double mm) : mm_(mm), gueltig_(true) {}
    // An invalid position (0 mm) when the text is no decimal number.
    static DruckPosition parse(const std::string& text);
    double mm() const { return mm_; }
    bool isGueltig() const { return gueltig_; }

private:
    double mm_ = 0;
    bool gueltig_ = false;
};

// A distance relative to the element before it.
class PRINT2_EXPORT DruckPositionRel : public DruckPosition {
public:
    DruckPositionRel() = default;
    explicit DruckPositionRel(const std::string& text) : DruckPosition(parse(text)) {}
};

struct PRINT2_EXPORT DruckPosInfo {
    DruckPosInfo() = default;
    DruckPosInfo(double x_, double y_, double breite_ = 0, double hoehe_ = 0)
        : x(x_), y(y_), breite(breite_), hoehe(hoehe_)
    {
    }
    DruckPosInfo(const DruckPosition& px, const DruckPosition& py) : x(px.mm()), y(py.mm()) {}
    double x = 0;
    double y = 0;
    double breite = 0;
    double hoehe = 0;
};

// Space before and after a row of the flow.
struct PRINT2_EXPORT DruckAbstaende {
    double davor = 0;
    double danach = 0;
};

// Where the output goes: the PDF page, or a measuring stand-in.
class PRINT2_EXPORT DruckZeichner {
public:
    virtual ~DruckZeichner();
    // Width of a UTF-8 text in mm.
    virtual double textBreite(const std::string& text, double schriftgroesse, bool fett) const = 0;
    // y is the top of the text line; drehung in degrees counter-clockwise;
    // grau from 0 (black) to 1 (white).
    virtual void text(double x, double y, const std::string& text, double schriftgroesse, bool fett, double drehung,
                      double grau) = 0;
    virtual void linie(double x1, double y1, double x2, double y2, double linienbreite) = 0;
    virtual void rechteck(double x, double y, double breite, double hoehe, double linienbreite) = 0;
};

// One element of the output, positioned relative to its container.
class PRINT2_EXPORT DruckElement : public BaseObject {
public:
    DruckElement();
    ~DruckElement() override;
    // Lays out what depends on text widths (line breaks).
    virtual void umbreche(const DruckZeichner& metrik);
    // The lowest point of the element, relative to the container's top.
    virtual double unten() const = 0;
    virtual void zeichne(DruckZeichner& zeichner, double ursprungX, double ursprungY) const = 0;
    // The page number placeholders are resolved at drawing time.
    virtual void setSeite(int seite, int seitenGesamt);
};

// Owns elements.
class PRINT2_EXPORT DruckContainer {
public:
    DruckContainer();
    virtual ~DruckContainer();
    DruckContainer(const DruckContainer&) = delete;
    DruckContainer& operator=(const DruckContainer&) = delete;

    // Takes ownership; null is ignored.
    virtual void add(DruckElement* element);
    const std::vector<BaseIntrusivePtr<DruckElement>>& getElemente() const { return elemente_; }
    bool isLeer() const { return elemente_.empty(); }
    double untenInhalt() const;
    void umbrecheInhalt(const DruckZeichner& metrik);
    void zeichneInhalt(DruckZeichner& zeichner, double ursprungX, double ursprungY) const;
    void setSeiteInhalt(int seite, int seitenGesamt);

private:
    std::vector<BaseIntrusivePtr<DruckElement>> elemente_;
};

// A row of elements at a position, with space before and after it.
class PRINT2_EXPORT DruckZeile : public DruckElement, public DruckContainer {
public:
    explicit DruckZeile(const DruckPosInfo& position = DruckPosInfo());
    ~DruckZeile() override;
    void setAbstandDavor(const DruckPositionRel& abstand) { davor_ = abstand; }
    void setAbstandDanach(const DruckPositionRel& abstand) { danach_ = abstand; }
    const DruckPositionRel& getAbstandDavor() const { return davor_; }
    const DruckPositionRel& getAbstandDanach() const { return danach_; }
    const DruckPosInfo& getPosition() const { return position_; }

    void umbreche(const DruckZeichner& metrik) override;
    double unten() const override;
    void zeichne(DruckZeichner& zeichner, double ursprungX, double ursprungY) const override;
    void setSeite(int seite, int seitenGesamt) override;

private:
    DruckPosInfo position_;
    DruckPositionRel davor_;
    DruckPositionRel danach_;
};

// A text, wrapped at its width when it has one.
class PRINT2_EXPORT DruckText : public DruckElement {
public:
    enum Ausrichtung { LINKS = 0, RECHTS = 1, MITTE = 2 };
    // Longer texts are cut (with a warning).
    static constexpr std::size_t kMaxTextBytes = 60000;

    DruckText(const DruckPosInfo& position, const std::string& text, double schriftgroesse);
    ~DruckText() override;
    void setBreite(double breite) { position_.breite = breite; }
    void setFett(bool fett) { fett_ = fett; }
    void setAusrichtung(Ausrichtung ausrichtung) { ausrichtung_ = ausrichtung; }
    void setDrehung(double grad) { drehung_ = grad; }
    void setGrau(double grau) { grau_ = grau; }

    const std::string& getText() const { return text_; }
    const std::vector<std::string>& getZeilen() const { return zeilen_; }
    double getZeilenhoehe() const;

    void umbreche(const DruckZeichner& metrik) override;
    double unten() const override;
    void zeichne(DruckZeichner& zeichner, double ursprungX, double ursprungY) const override;
    void setSeite(int seite, int seitenGesamt) override;

private:
    std::size_t passendeLaenge(const DruckZeichner& metrik, const std::string& wort) const;

    DruckPosInfo position_;
    std::string text_;
    std::string gedruckt_;
    double schriftgroesse_;
    bool fett_ = false;
    Ausrichtung ausrichtung_ = LINKS;
    double drehung_ = 0;
    double grau_ = 0;
    std::vector<std::string> zeilen_;
};

class PRINT2_EXPORT DruckLinieWaagrecht : public DruckElement {
public:
    DruckLinieWaagrecht(const DruckPosInfo& position, double laenge, double linienbreite);
    ~DruckLinieWaagrecht() override;
    double unten() const override;
    void zeichne(DruckZeichner& zeichner, double ursprungX, double ursprungY) const override;

private:
    DruckPosInfo position_;
    double laenge_;
    double linienbreite_;
};

class PRINT2_EXPORT DruckLinieSenkrecht : public DruckElement {
public:
    DruckLinieSenkrecht(const DruckPosInfo& position, double laenge, double linienbreite);
    ~DruckLinieSenkrecht() override;
    double unten() const override;
    void zeichne(DruckZeichner& zeichner, double ursprungX, double ursprungY) const override;

private:
    DruckPosInfo position_;
    double laenge_;
    double linienbreite_;
};

class PRINT2_EXPORT DruckRechteck : public DruckElement {
public:
    DruckRechteck(const DruckPosInfo& position, double linienbreite);
    ~DruckRechteck() override;
    double unten() const override;
    void zeichne(DruckZeichner& zeichner, double ursprungX, double ursprungY) const override;

private:
    DruckPosInfo position_;
    double linienbreite_;
};

// Forces the flow onto a new page.
class PRINT2_EXPORT DruckSeitenumbruch : public DruckElement {
public:
    DruckSeitenumbruch();
    ~DruckSeitenumbruch() override;
    double unten() const override;
    void zeichne(DruckZeichner& zeichner, double ursprungX, double ursprungY) const override;
};

// Splits a text at every character of separators; empty parts are kept.
PRINT2_EXPORT std::vector<std::string> PrintUtil_splitStringX(const std::string& text, const std::string& separators);

}  // namespace tavo::print2
