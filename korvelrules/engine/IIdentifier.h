#pragma once
// One occurrence of a field as the caller's data name it.

#include <string>
#include <vector>

namespace korvelrules_51_0 {

class IIdentifier {
public:
    virtual ~IIdentifier();
    // The field's name or path.
    virtual const std::string& getName() const = 0;
    // One repetition index per nesting level, outermost first, counted from 1.
    // The values are 32-bit; the element type is the one the host interfaces use.
    virtual const std::vector<long>& getIndices() const = 0;
    // The USB number, -2 when there is none.
    virtual int getUsb() const = 0;
    // A new copy owned by the caller.
    virtual IIdentifier* clone() const = 0;
};

} // namespace korvelrules_51_0
