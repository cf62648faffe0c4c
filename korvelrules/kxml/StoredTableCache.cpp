/*
 * Inflates zlib-compressed, semicolon-separated texts and turns their rows into columns keyed by
 * header cell. The constructor walks the array up to its end record and decodes each new table at
 * once into the inherited tabellen_. An exception from decoding leaves the constructor, so a
 * finished cache holds no half-read table.
 */
#include "korvelrules/kxml/StoredTableCache.h"

#include <locale>
#include <sstream>
#include <stdexcept>
#include <vector>

#include <boost/iostreams/device/array.hpp>
#include <boost/iostreams/stream.hpp>
#include <zlib.h>

#include "korvelrules/engine/TextFunctions.h"

namespace korvelrules_51_0 {

namespace {

std::vector<std::string> zellen(const std::string& zeile)
{
    std::vector<std::string> teile;
    split(zeile, ';', teile);
    for (std::string& teil : teile) {
        teil = trim(teil);
    }
    return teile;
}

} // namespace

ITableCache::Tabelle decodeStoredTable(const StoredTableDef& tabelle)
{
    std::vector<char> text(tabelle.plainSize);
    // In and out: the room in the buffer before the call, the bytes written after it.
    uLongf laenge = static_cast<uLongf>(tabelle.plainSize);
    // zlib wants a writable buffer even for an empty text.
    Bytef leer = 0;
    Bytef* ziel = text.empty() ? &leer : reinterpret_cast<Bytef*>(text.data());
    const int ergebnis = uncompress(ziel, &laenge, tabelle.data, static_cast<uLong>(tabelle.compressedSize));
    // A stream longer than the buffer fails in zlib, but a shorter one returns Z_OK: with
    // plainSize 100 and 80 decoded bytes only the length comparison catches it.
    if (ergebnis != Z_OK || laenge != static_cast<uLongf>(tabelle.plainSize)) {
        std::ostringstream meldung;
        // The classic locale keeps digit grouping out of the numbers, whatever the global locale
        // is.
        meldung.imbue(std::locale::classic());
        meldung << ergebnis << " != Z_OK || " << laenge << " != static_cast<uLongf>(" << tabelle.plainSize << ")";
        throw std::runtime_error(meldung.str());
    }

    // Reads text in place, so text must outlive the stream.
    boost::iostreams::stream<boost::iostreams::array_source> zeilen(text.data(), text.size());
    std::string zeile;
    std::getline(zeilen, zeile);
    const std::vector<std::string> kopf = zellen(zeile);
    std::vector<ITableCache::Spalte> spalten(kopf.size());
    while (std::getline(zeilen, zeile)) {
        if (zeile.empty()) {
            continue;
        }
        std::vector<std::string> werte = zellen(zeile);
        if (werte.size() != kopf.size()) {
            std::ostringstream meldung;
            meldung.imbue(std::locale::classic());
            meldung << "Erroneous csv-file " << (tabelle.name != nullptr ? tabelle.name : "") << " values " << zeile
                    << " do not correspond to header size " << kopf.size();
            throw std::runtime_error(meldung.str());
        }
        // Turns the row into columns: under the header A;B the row 1;2 appends 1 to column 0 and 2
        // to column 1. The size check above keeps k in range and all columns equally long, so one
        // position means the same row in each.
        for (std::size_t k = 0; k < werte.size(); ++k) {
            spalten[k].push_back(std::move(werte[k]));
        }
    }
    ITableCache::Tabelle ergebnisTabelle;
    for (std::size_t k = 0; k < kopf.size(); ++k) {
        // A repeated header cell keeps the values of its first column.
        ergebnisTabelle.emplace(kopf[k], std::move(spalten[k]));
    }
    return ergebnisTabelle;
}

StoredTableCache::StoredTableCache(const StoredTableDef* tabellen)
{
    for (const StoredTableDef* tabelle = tabellen; tabelle != nullptr && tabelle->data != nullptr; ++tabelle) {
        const std::string name = tabelle->name != nullptr ? tabelle->name : "";
        // Checked before decoding, so a dropped duplicate costs no inflating and cannot make the
        // construction fail.
        if (tabellen_.count(name) != 0) {
            continue;
        }
        tabellen_.emplace(name, decodeStoredTable(*tabelle));
    }
}

StoredTableCache::~StoredTableCache() = default;

} // namespace korvelrules_51_0
