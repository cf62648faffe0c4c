#pragma once

#include <string>

#include "platform/print2/DruckElemente.h"
#include "platform/print2/XMLConfigObject.h"

namespace tavo::print2 {

class FormatState;

// What a layout element sees of the engine while it renders.
class PRINT2_EXPORT DruckKanal {
public:
    virtual ~DruckKanal();
    // The text with every ${name} replaced by the variable's value.
    virtual std::string aufloesen(const std::string& text) const = 0;
    virtual FormatState* getFormatState() const = 0;
    // The usable width of the page in mm.
    virtual double getSeitenbreite() const = 0;
};

class PRINT2_EXPORT XDBase : public XMLConfigObject {
public:
    XDBase();
    ~XDBase() override;
};

class PRINT2_EXPORT XMLHaruBaseXMLConfigObject : public XDBase {
public:
    XMLHaruBaseXMLConfigObject();
    ~XMLHaruBaseXMLConfigObject() override;
};

// The placement of an element, set by the engine from "xpos", "ypos",
// "breite", "hoehe" and "abstandDavor"/"abstandDanach".
class PRINT2_EXPORT XDBasePlaceable {
public:
    XDBasePlaceable();
    virtual ~XDBasePlaceable();
    virtual DruckPosInfo getPrintCoordinates() const;
    virtual DruckAbstaende getAbstaende() const;
    void setPlacement(const DruckPosInfo& position, const DruckAbstaende& abstaende);

private:
    DruckPosInfo position_;
    DruckAbstaende abstaende_;
};

// A layout element of a template: created by the name its "registrierklasse"
// binds to the element, configured from the element's attributes, and asked
// to put its output into a container.
class PRINT2_EXPORT XMLHaruBasePlaceable : public XMLHaruBaseXMLConfigObject {
public:
    XMLHaruBasePlaceable();
    ~XMLHaruBasePlaceable() override;
    virtual void render(DruckKanal& kanal, DruckContainer& ausgabe) = 0;
};

}  // namespace tavo::print2
