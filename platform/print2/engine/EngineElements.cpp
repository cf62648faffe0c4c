/*
 * Turns the layout elements of a template into print objects such as texts, rows, lines and
 * rectangles. PrintLauf gets an object from createEngineElement by class name, configures it with
 * the XML attributes and then calls render, which adds the result to the given container.
 * Positions and sizes are read from the attributes in millimetres, and texts are resolved through
 * the output channel. Elements that open a row offer it through kinderContainer, and PrintLauf
 * renders the child elements into it. Column cells and the document title need the wider
 * EngineKanal, found by dynamic_cast; on another channel that part is left out.
 */
#include "platform/print2/engine/EngineElements.h"

#include <algorithm>

#include "platform/print2/FormatState.h"

namespace tavo::print2 {

EngineKanal::~EngineKanal() = default;
ContainerElement::~ContainerElement() = default;

namespace {

// Shared reading of the layout attributes.
class EngineElement : public XMLHaruBasePlaceable, public XDBasePlaceable {
protected:
    // An attribute that is absent or cannot be parsed gives vorgabe. Font size, grey and angle
    // take the same way through DruckPosition, so they too are what mm() returns.
    double zahl(const std::string& name, double vorgabe) const
    {
        std::string text;
        if (!getParameterAsString(name, text)) {
            return vorgabe;
        }
        const DruckPosition p = DruckPosition::parse(text);
        return p.isGueltig() ? p.mm() : vorgabe;
    }
    std::string text(const std::string& name) const
    {
        std::string t;
        getParameterAsString(name, t);
        return t;
    }
    // Exact lower-case match, unlike "negiert" in the conditions, which ignores case.
    bool ja(const std::string& name) const { return text(name) == "ja"; }
    DruckPosInfo position() const
    {
        return DruckPosInfo(zahl("xpos", 0), zahl("ypos", 0), zahl("breite", 0), zahl("hoehe", 0));
    }
};

class XMLHaruDruckText : public EngineElement {
public:
    void render(DruckKanal& kanal, DruckContainer& ausgabe) override
    {
        // Resolved before the test for empty, so a text made only of references without a value
        // adds nothing. If nothing else is in the template, its band stays empty and
        // PrintLauf::rendereVorlage drops it.
        const std::string inhalt = kanal.aufloesen(text("inhalt"));
        if (inhalt.empty()) {
            return;
        }
        auto* t = new DruckText(position(), inhalt, zahl("schriftgroesse", 9));
        t->setFett(ja("fett"));
        const std::string ausrichtung = text("ausrichtung");
        // Any value other than "rechts" or "mitte" prints left-aligned.
        t->setAusrichtung(ausrichtung == "rechts" ? DruckText::RECHTS
                                                  : ausrichtung == "mitte" ? DruckText::MITTE : DruckText::LINKS);
        // PDF grey runs from 0 (black) to 1 (white); a value such as 1.5 is cut to 1.
        t->setGrau(std::clamp(zahl("grau", 0), 0.0, 1.0));
        t->setDrehung(zahl("drehung", 0));
        ausgabe.add(t);
    }
};

// A text placed freely on the page, possibly turned (watermarks).
class XMLHaruDruckTextFrei final : public XMLHaruDruckText {};

class XMLHaruDruckZeile : public EngineElement, public ContainerElement {
public:
    void render(DruckKanal&, DruckContainer& ausgabe) override
    {
        zeile_ = new DruckZeile(position());
        ausgabe.add(zeile_);
    }
    // Null until render has run, and PrintLauf skips the children then, so render has to come
    // first.
    DruckContainer* kinderContainer() override { return zeile_; }

private:
    // A plain pointer: the container that render added the row to keeps it alive.
    DruckZeile* zeile_ = nullptr;
};

class XMLHaruTabellenZeile final : public XMLHaruDruckZeile {};

// Sets the area of the run data on the page; draws nothing.
class XMLHaruLaufdatenbereich final : public EngineElement {
public:
    // PrintLauf::leseVorlage has taken the area from the attributes before anything is rendered.
    // The class still has to exist, or rendereElement would report the element as unavailable.
    void render(DruckKanal&, DruckContainer&) override {}
};

class XMLHaruDruckRechteck final : public EngineElement {
public:
    void render(DruckKanal&, DruckContainer& ausgabe) override
    {
        ausgabe.add(new DruckRechteck(position(), zahl("linienbreite", 0.3)));
    }
};

class XMLHaruDruckLinie final : public EngineElement {
public:
    void render(DruckKanal&, DruckContainer& ausgabe) override
    {
        // "laenge" wins over "breite", and without both the line has length 0.
        const double laenge = zahl("laenge", zahl("breite", 0));
        if (text("richtung") == "senkrecht") {
            ausgabe.add(new DruckLinieSenkrecht(position(), laenge, zahl("linienbreite", 0.3)));
            return;
        }
        ausgabe.add(new DruckLinieWaagrecht(position(), laenge, zahl("linienbreite", 0.3)));
    }
};

// A horizontal line across the usable width of the page.
class XMLHaruDruckTrennlinie final : public EngineElement {
public:
    void render(DruckKanal& kanal, DruckContainer& ausgabe) override
    {
        const DruckPosInfo p = position();
        // The line ends at the right edge of the usable width: with 180 mm usable and xpos 20 it
        // is 160 mm long. "breite" has no influence on the length.
        ausgabe.add(new DruckLinieWaagrecht(p, kanal.getSeitenbreite() - p.x, zahl("linienbreite", 0.2)));
    }
};

// Document settings: "titel" names the PDF, "neueSeite"="ja" starts a page.
class XMLHaruErstelleDokument final : public EngineElement {
public:
    void render(DruckKanal& kanal, DruckContainer& ausgabe) override
    {
        auto* engine = dynamic_cast<EngineKanal*>(&kanal);
        const std::string titel = kanal.aufloesen(text("titel"));
        if (engine != nullptr && !titel.empty()) {
            engine->setDokumentTitel(titel);
        }
        if (ja("neueSeite")) {
            // PrintLauf looks for this object among the direct children of a band, so it takes
            // effect at the top of a template and not inside a nested row.
            ausgabe.add(new DruckSeitenumbruch());
        }
    }
};

// A column heading of a table: the heading with the number "position" of the
// table's "ueberschriftenfolge", printed through "inhalt" (default
// "${spalte.text}").
class XMLHaruDruckSpalte final : public XMLHaruDruckText {
public:
    void render(DruckKanal& kanal, DruckContainer& ausgabe) override
    {
        FormatState* state = kanal.getFormatState();
        FormatStateVariables* lokal = state == nullptr ? nullptr : state->getLocalVariables();
        if (lokal == nullptr) {
            return;
        }
        std::string ueberschrift;
        // PrintLauf::laufeMehrspaltenbereich numbers the headings from 1, so position "2" reads
        // "ueberschrift.2". The result is stored even when empty, so that the text of the previous
        // column is not printed again.
        lokal->getStringVariable("ueberschrift." + text("position"), ueberschrift);
        lokal->setStringVariable("spalte.text", ueberschrift);
        if (text("inhalt").empty()) {
            std::vector<Attribute> attribute = getAttributes();
            attribute.emplace_back("inhalt", "${spalte.text}");
            // The element is configured anew with the full attribute list plus the default
            // "inhalt", because the base class's render reads its text from the attributes.
            configure(getElementName(), attribute);
        }
        XMLHaruDruckText::render(kanal, ausgabe);
    }
};

// The place of the cell of column "position" in a multiple-entry row.
class XMLHaruDruckSpalteDef final : public EngineElement {
public:
    void render(DruckKanal& kanal, DruckContainer& ausgabe) override
    {
        auto* engine = dynamic_cast<EngineKanal*>(&kanal);
        if (engine == nullptr) {
            return;
        }
        // The cell is taken out of the row, so a second definition with the same position finds
        // none. Its own band is wrapped in a row at this element's position, which moves the cell
        // to its column.
        BaseIntrusivePtr<DruckZeile> zelle = engine->nimmZelle(text("position"));
        if (!zelle) {
            return;
        }
        auto* platz = new DruckZeile(position());
        platz->add(zelle.get());
        ausgabe.add(platz);
    }
};

template <class T>
BaseIntrusivePtr<BaseObject> neu()
{
    return BaseIntrusivePtr<BaseObject>(new T());
}

}  // namespace

// PrintLauf::erzeuge asks the plug-in's factory first, so a plug-in class of the same name takes
// precedence over these. Each call gives a fresh object, and names must match exactly.
BaseIntrusivePtr<BaseObject> createEngineElement(const std::string& klassenname)
{
    if (klassenname == "XMLHaruDruckText") return neu<XMLHaruDruckText>();
    if (klassenname == "XMLHaruDruckTextFrei") return neu<XMLHaruDruckTextFrei>();
    if (klassenname == "XMLHaruDruckZeile") return neu<XMLHaruDruckZeile>();
    if (klassenname == "XMLHaruLaufdatenbereich") return neu<XMLHaruLaufdatenbereich>();
    if (klassenname == "XMLHaruDruckRechteck") return neu<XMLHaruDruckRechteck>();
    if (klassenname == "XMLHaruDruckLinie") return neu<XMLHaruDruckLinie>();
    if (klassenname == "XMLHaruDruckTrennlinie") return neu<XMLHaruDruckTrennlinie>();
    if (klassenname == "XMLHaruErstelleDokument") return neu<XMLHaruErstelleDokument>();
    if (klassenname == "XMLHaruTabellenZeile") return neu<XMLHaruTabellenZeile>();
    if (klassenname == "XMLHaruDruckSpalte") return neu<XMLHaruDruckSpalte>();
    if (klassenname == "XMLHaruDruckSpalteDef") return neu<XMLHaruDruckSpalteDef>();
    return {};
}

}  // namespace tavo::print2
