// The checks' decoder against CodePage::decode, which the window shows.
#include "CellDecoder.h"

#include <gtest/gtest.h>

namespace {

class CellDecoderTest : public testing::TestWithParam<CodePage::Known>
{
};

// Every byte, alone and in pairs, after a run of ASCII long enough for the
// wide path, and a reused buffer that was longer before.
TEST_P(CellDecoderTest, DecodesAsTheCodePageDoes)
{
    const CodePage codePage(GetParam().name);
    const CellDecoder decoder(codePage);
    std::string bytes = "An ASCII run of some length: ";
    for (int lead = 0; lead < 256; ++lead) {
        bytes += char(lead);
        for (const int trail : {0x41, 0x5C, 0x80, 0xA1, 0xFE})
            bytes += {char(lead), char(trail)};
    }
    QString text = QString(bytes.size() * 2, u'x');

    for (const std::string_view sample :
         {std::string_view(bytes), std::string_view(bytes).substr(0, 40), std::string_view()}) {
        decoder.decode(sample, text);
        EXPECT_EQ(text, codePage.decode(sample)) << sample.size() << " bytes";
    }
    const int number = GetParam().number;
    const bool doubleByte = number == 932 || number == 936 || number == 949 || number == 950;
    EXPECT_EQ(decoder.isSingleByte(), !doubleByte);
}

INSTANTIATE_TEST_SUITE_P(KnownCodePages, CellDecoderTest,
                         testing::ValuesIn(CodePage::knownCodePages()),
                         [](const auto& info) { return std::to_string(info.param.number); });

} // namespace
