/*
 * Turns a manufacturer id text into a number and looks that number up in a permission table held
 * by reference. Each object gets the table installed at its creation, so a later install changes
 * only objects created afterwards. setHerstellerId has to run before hasBerechtigung, which
 * answers false until a valid id is set.
 */
#include "host/HostHersteller.h"

#include <algorithm>
#include <cctype>

#include "platform/tavoapi/FactoryRegistry.h"

namespace tavo::host {

namespace {

constexpr unsigned int kHerstellerFactoryId = 7;

const Hersteller::Berechtigungen* installiert = nullptr;

void* erzeugeHersteller(plugin2::iface::IHostContext*)
{
    // Static because the new object keeps a reference to it; it serves calls through a creator
    // pointer kept after the table was withdrawn.
    static const Hersteller::Berechtigungen leer;
    return static_cast<plugin2::iface::IHersteller*>(new Hersteller(installiert == nullptr ? leer : *installiert));
}

}  // namespace

Hersteller::Hersteller(const Berechtigungen& berechtigungen) : berechtigungen_(berechtigungen) {}
Hersteller::~Hersteller() = default;

void Hersteller::setHerstellerId(const std::string& herstellerId)
{
    const std::size_t anfang = herstellerId.find_first_not_of(" \t\r\n");
    const std::size_t ende = herstellerId.find_last_not_of(" \t\r\n");
    const std::string text = anfang == std::string::npos ? std::string() : herstellerId.substr(anfang, ende - anfang + 1);
    // At most nine digits keep std::stoul in range, since 999999999 fits even a 32-bit unsigned
    // long.
    const bool ziffern = !text.empty() && text.size() <= 9 && std::all_of(text.begin(), text.end(), [](char c) {
        return std::isdigit(static_cast<unsigned char>(c)) != 0;
    });
    bekannt_ = ziffern;
    nummer_ = ziffern ? std::stoul(text) : 0;
}

bool Hersteller::hasBerechtigung(int berechtigung) const
{
    if (!bekannt_) {
        return false;
    }
    const auto it = berechtigungen_.find(nummer_);
    return it != berechtigungen_.end() && it->second.count(berechtigung) != 0;
}

void installHersteller(const Hersteller::Berechtigungen* berechtigungen)
{
    installiert = berechtigungen;
    plugin2::iface::setFactoryFuncById(kHerstellerFactoryId, berechtigungen == nullptr ? nullptr : &erzeugeHersteller);
}

const Hersteller::Berechtigungen& referenzHersteller()
{
    static const Hersteller::Berechtigungen tabelle = {
        {200, {Hersteller::kBerechtigungRueckuebermittlung}},
        {74931, {Hersteller::kBerechtigungRueckuebermittlung}},
    };
    return tabelle;
}

}  // namespace tavo::host
