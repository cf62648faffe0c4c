#pragma once
// A field occurrence as the payload reader names it: the path of element names and
// one occurrence index per path step; it never has a USB number.

#include <string>
#include <vector>

#include "korvelrules/engine/IIdentifier.h"

namespace korvelrules_51_0 {

class KXMLIdentifierImpl : public IIdentifier {
public:
    KXMLIdentifierImpl() = default;
    KXMLIdentifierImpl(std::string name, std::vector<long> indices);
    // Name and indices of the other identifier, which must not be null.
    explicit KXMLIdentifierImpl(const IIdentifier* other);
    KXMLIdentifierImpl(const KXMLIdentifierImpl&) = default;
    KXMLIdentifierImpl& operator=(const KXMLIdentifierImpl&) = default;
    ~KXMLIdentifierImpl() override;

    const std::string& getName() const override { return name_; }
    const std::vector<long>& getIndices() const override { return indices_; }
    int getUsb() const override { return -2; }
    IIdentifier* clone() const override;

    // The reader reuses one identifier for every leaf, so its buffers keep their memory.
    std::string& name() { return name_; }
    std::vector<long>& indices() { return indices_; }

    bool operator==(const KXMLIdentifierImpl& other) const;
    bool operator!=(const KXMLIdentifierImpl& other) const { return !(*this == other); }
    // By name, then the common prefix of the indices element by element.
    bool operator<(const KXMLIdentifierImpl& other) const;

private:
    std::string name_;
    std::vector<long> indices_;
};

} // namespace korvelrules_51_0
