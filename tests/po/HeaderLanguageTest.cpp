// Which language a header's Language field names.
#include "HeaderLanguage.h"

#include <gtest/gtest.h>

namespace {

// Runs HeaderLanguage::Named over a table of header fields, each with the QLocale language it must
// give or nullopt, and then over one field under a German default locale.
struct LanguageCase
{
    const char* name;
    QString field;
    std::optional<QLocale::Language> language;
};

// GoogleTest finds this overload by the argument's type and prints the name instead of the
// struct's raw bytes.
void PrintTo(const LanguageCase& test, std::ostream* out)
{
    *out << test.name;
}

class HeaderLanguageTest : public testing::TestWithParam<LanguageCase>
{
};

TEST_P(HeaderLanguageTest, NamesTheLanguage)
{
    EXPECT_EQ(HeaderLanguage::Named(GetParam().field), GetParam().language);
}

const LanguageCase LanguageCases[] = {
    {"EnglishName", "Russian", QLocale::Russian},
    {"OwnNameAnyCase", "deutsch", QLocale::German},
    {"OwnNameInItsScript", QString::fromUtf8("Русский"), QLocale::Russian},
    {"Code", "ru", QLocale::Russian},
    {"CodeWithTerritory", "pt_BR", QLocale::Portuguese},
    {"SpacesAround", " English ", QLocale::English},
    {"Empty", "", std::nullopt},
    {"NoLanguage", "Klingonish", std::nullopt},
    {"CLocaleIsNoLanguage", "C", std::nullopt},
};

INSTANTIATE_TEST_SUITE_P(Fields, HeaderLanguageTest, testing::ValuesIn(LanguageCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Languages without locale data borrow the default locale's names.
TEST(HeaderLanguageInLocaleTest, OwnNameOfTheUsersLanguage)
{
    // The default locale belongs to the whole process. It is set back before the check, so tests
    // that run later meet the C locale even after a failure.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const std::optional<QLocale::Language> named = HeaderLanguage::Named(QStringLiteral("Deutsch"));
    QLocale::setDefault(QLocale::c());
    EXPECT_EQ(named, QLocale::German);
}

} // namespace
