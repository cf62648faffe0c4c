#pragma once

// The one place that names the XML parser library's namespace. The host ships
// its own build of the parser inside a namespace of its own; here Debian's
// build stands in for it, so the project writes `tavoxerces::` everywhere and
// only this alias has to follow the host.
#include <xercesc/util/XercesDefs.hpp>

namespace tavoxerces = XERCES_CPP_NAMESPACE;
