#pragma once
// The query tree with which the plug-in frame reads a transfer delivery: every data block with
// its header values and its payload, and the data part as a whole. Shared by the benchmarks and
// the fuzz targets of the XML reader.

#include "util/xml/XmlQuery.h"

namespace q71support {

inline tavo::util::xml::XmlQuery transferQuery()
{
    using tavo::util::xml::XmlQuery;
    XmlQuery header("NutzdatenHeader", -1);
    for (const char* path : {"@version", "NutzdatenTicket[1]", "Empfaenger[1]", "Empfaenger[1]/@id",
                             "Hersteller[1]/ProduktName[1]", "Hersteller[1]/ProduktVersion[1]", "DatenLieferant[1]",
                             "Zusatz/Info"}) {
        header.addChild(XmlQuery(path, -1));
    }
    XmlQuery blocks("/Korvel[1]/DatenTeil[1]/Nutzdatenblock", -1);
    blocks.addChild(header);
    blocks.addChild(XmlQuery("Nutzdaten", -1));
    XmlQuery root;
    root.addChild(blocks);
    root.addChild(XmlQuery("/Korvel[1]/DatenTeil[1]", -1));
    return root;
}

} // namespace q71support
