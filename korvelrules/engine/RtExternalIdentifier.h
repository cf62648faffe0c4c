#pragma once
// An occurrence as the caller's data, the result sink and the payload reader and writer
// name it: path name, indices and USB number.

#include <cstddef>
#include <string>
#include <vector>

#include "korvelrules/engine/IIdentifier.h"

namespace korvelrules_51_0 {

class RtExternalIdentifier : public IIdentifier {
public:
    // Takes name, indices and USB number of the argument, which must not be null.
    explicit RtExternalIdentifier(const IIdentifier* other);
    RtExternalIdentifier(std::string name, std::vector<long> indices, int usb);
    RtExternalIdentifier(const RtExternalIdentifier&) = default;
    RtExternalIdentifier& operator=(const RtExternalIdentifier&) = default;
    ~RtExternalIdentifier() override;

    const std::string& getName() const override { return name_; }
    const std::vector<long>& getIndices() const override { return indices_; }
    int getUsb() const override { return usb_; }
    IIdentifier* clone() const override;
    virtual void setUsb(int usb) { usb_ = usb; }
    // Takes name, indices and USB number anew, reusing this identifier's storage.
    void setze(const std::string& name, const std::vector<int>& indices, int usb);
    // The same from anzahl indices at indices.
    void setze(const std::string& name, const int* indices, std::size_t anzahl, int usb);

    // By name, then USB number, then indices lexicographically (a proper prefix first).
    bool operator<(const RtExternalIdentifier& other) const;
    bool operator==(const RtExternalIdentifier& other) const;
    bool operator!=(const RtExternalIdentifier& other) const { return !(*this == other); }

private:
    int usb_;
    std::vector<long> indices_;
    std::string name_;
};

} // namespace korvelrules_51_0
