/*
 * Stores an element's placement as plain values and declares the attributes that placeable
 * elements share. Position and spacing go in together through setPlacement and come out as copies.
 */
#include "platform/print2/Placeable.h"

namespace tavo::print2 {

DruckKanal::~DruckKanal() = default;

XDBase::XDBase() = default;
XDBase::~XDBase() = default;

XMLHaruBaseXMLConfigObject::XMLHaruBaseXMLConfigObject() = default;
XMLHaruBaseXMLConfigObject::~XMLHaruBaseXMLConfigObject() = default;

XDBasePlaceable::XDBasePlaceable() = default;
XDBasePlaceable::~XDBasePlaceable() = default;

DruckPosInfo XDBasePlaceable::getPrintCoordinates() const
{
    return position_;
}

DruckAbstaende XDBasePlaceable::getAbstaende() const
{
    return abstaende_;
}

void XDBasePlaceable::setPlacement(const DruckPosInfo& position, const DruckAbstaende& abstaende)
{
    position_ = position;
    abstaende_ = abstaende;
}

XMLHaruBasePlaceable::XMLHaruBasePlaceable()
{
    // Declared during construction because configure() works out found flags just for names
    // declared by then; without this, isParameterGefunden("xpos") would stay false even for an
    // element that has it.
    addAttributeParameter("name", PARAMETER_TEXT);
    addAttributeParameter("xpos", PARAMETER_INT);
    addAttributeParameter("ypos", PARAMETER_INT);
    addAttributeParameter("breite", PARAMETER_INT);
    addAttributeParameter("hoehe", PARAMETER_INT);
}

XMLHaruBasePlaceable::~XMLHaruBasePlaceable() = default;

}  // namespace tavo::print2
