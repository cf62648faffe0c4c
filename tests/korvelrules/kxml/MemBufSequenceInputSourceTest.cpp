/*
 * Checks that several memory buffers, an empty one among them, are read back as one continuous
 * stream. The same source opens a new stream for each piece size.
 */
#include "korvelrules/kxml/MemBufSequenceInputSource.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using namespace korvelrules_51_0;

TEST(MemBufSequenceInputSource, DeliversTheBuffersAsOneStreamInPiecesOfAnySize)
{
    const std::string eins = "<a>";
    // Zero bytes mean the end of the stream, so an empty buffer in the middle must not show up as
    // a read of zero.
    const std::string leer;
    const std::string zwei = "text";
    const std::string drei = "</a>";
    MemBufSequenceInputSource quelle("");
    quelle.addBuffer(eins.data(), eins.size());
    quelle.addBuffer(leer.data(), leer.size());
    quelle.addBuffer(zwei.data(), zwei.size());
    quelle.addBuffer(drei.data(), drei.size());

    // The text has 11 bytes: 1 stays inside a buffer, 2 and 5 do not line up with the buffer ends
    // at 3 and 7, and 64 exceeds the whole.
    for (const XMLSize_t stueck : {XMLSize_t{1}, XMLSize_t{2}, XMLSize_t{5}, XMLSize_t{64}}) {
        const std::unique_ptr<tavoxerces::BinInputStream> strom(quelle.makeStream());
        std::string gelesen;
        XMLByte puffer[64];
        for (XMLSize_t neu = strom->readBytes(puffer, stueck); neu > 0; neu = strom->readBytes(puffer, stueck)) {
            ASSERT_LE(neu, stueck);
            gelesen.append(reinterpret_cast<const char*>(puffer), neu);
            EXPECT_EQ(strom->curPos(), gelesen.size());
        }
        EXPECT_EQ(gelesen, "<a>text</a>") << "pieces of " << stueck;
        EXPECT_EQ(strom->readBytes(puffer, stueck), 0u) << "stays at the end";
    }
}

} // namespace
