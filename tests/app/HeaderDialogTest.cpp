/*
 * Opens the header dialog by its two menu commands and checks what it shows, what it lets the user
 * type and which bytes it leaves in the header. A test may first put a header into the session; it
 * then sets a callback in dialogs.onModal and triggers the command. The callback has to be set
 * first, because it works the dialog while trigger() is still running; what it notes is compared
 * afterwards. The destination's header can be edited and the original's is read-only, yet Ok
 * writes to both. Lengths count in bytes of the window's code page, not in characters.
 */
#include "Fbinhead.h"
#include "LangBytes.h"
#include "WindowFixture.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

using Field = QByteArray; // the raw bytes of a header field

// The size goes along with the bytes, so zeros within the field are kept. std::copy does not check
// the target's length, so Header() must give no more bytes than a LangFileHeader holds.
Lang::LangFileHeader headerWithLanguage(const Field& language)
{
    const std::string bytes =
        LangFixtures::Header(std::string_view(language.constData(), std::size_t(language.size())),
                             LangFixtures::HeaderFiller::Zeros);
    Lang::LangFileHeader header;
    std::copy(bytes.begin(), bytes.end(), header.begin());
    return header;
}

// Gives the full width of the field, with the bytes after the terminating zero, which reading it
// as text would hide.
Field languageField(const Lang::LangFileHeader& header)
{
    return Field(reinterpret_cast<const char*>(header.data()) + Lang::LanguageField.offset,
                 qsizetype(Lang::LanguageField.width));
}

// Types characters that have no key of their own, as an input method does.
void typeCharacters(QWidget* widget, const QString& text)
{
    // Each UTF-16 unit goes out as one key press without a key code. sendEvent() returns after the
    // edit has handled it, so the text can be read right away.
    for (const QChar character : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(character));
        QApplication::sendEvent(widget, &press);
    }
}

} // namespace

class HeaderDialogTest : public QObject
{
    Q_OBJECT

private slots:
    void showsAndStoresTheLanguageField_data();
    void showsAndStoresTheLanguageField();
    void showsAllThreeFields();
    void typingStopsAtTheFieldsByteLimit_data();
    void typingStopsAtTheFieldsByteLimit();
    void multibyteTextIsCutBetweenCharacters();
};

void HeaderDialogTest::showsAndStoresTheLanguageField_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<Field>("before");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<bool>("editable");
    QTest::addColumn<QString>("typed"); // null: leave the edit alone
    QTest::addColumn<bool>("ok");
    QTest::addColumn<Field>("after");

    // Sizes are given because the fields hold zeros or lack a terminator: this one is seven
    // letters and nine zeros, the next fills all sixteen bytes with letters.
    const Field english("English\0\0\0\0\0\0\0\0\0", 16);
    const Field sixteen("ABCDEFGHIJKLMNOP", 16);
    // Only the text and one zero are written: "De" and the zero replace "Eng", and "lish" stays
    // behind them.
    QTest::newRow("destination: seven letters replaced by two")
        << "M_destheader" << english << "English" << true << "De" << true
        << Field("De\0lish\0\0\0\0\0\0\0\0\0", 16);
    QTest::newRow("destination: emptied edit")
        << "M_destheader" << english << "English" << true << "" << true
        << Field("\0nglish\0\0\0\0\0\0\0\0\0", 16);
    QTest::newRow("destination: cancel keeps the buffer")
        << "M_destheader" << english << "English" << true << "Deutsch" << false << english;
    // The untouched edit shows all sixteen letters, but Ok needs the last byte for the terminating
    // zero.
    QTest::newRow("destination: sixteen bytes cut to fifteen")
        << "M_destheader" << sixteen << "ABCDEFGHIJKLMNOP" << true << QString() << true
        << Field("ABCDEFGHIJKLMNO\0", 16);
    QTest::newRow("original: read-only Ok leaves a terminated field")
        << "M_origheader" << english << "English" << false << QString() << true << english;
    // Ok writes the field back even when the edits are disabled, so the original's header loses
    // its sixteenth letter too.
    QTest::newRow("original: read-only Ok cuts sixteen bytes")
        << "M_origheader" << sixteen << "ABCDEFGHIJKLMNOP" << false << QString() << true
        << Field("ABCDEFGHIJKLMNO\0", 16);
    QTest::newRow("original: Cancel") << "M_origheader" << sixteen << "ABCDEFGHIJKLMNOP" << false
                                      << QString() << false << sixteen;
}

void HeaderDialogTest::showsAndStoresTheLanguageField()
{
    QFETCH(QString, command);
    QFETCH(Field, before);
    QFETCH(QString, shown);
    QFETCH(bool, editable);
    QFETCH(QString, typed);
    QFETCH(bool, ok);
    QFETCH(Field, after);

    WindowFixture fixture;
    TranslationSession& session = fixture.window().session();
    const TranslationDocument& document = session.document();
    const bool original = command == "M_origheader";
    // Both lambdas ask the document at each call and so give the header as it is after the dialog;
    // otherBefore is a copy that keeps the earlier state.
    const auto header = [&] { return original ? document.FOrigHeader() : document.FDestHeader(); };
    const auto other = [&] { return original ? document.FDestHeader() : document.FOrigHeader(); };
    if (original)
        session.setOriginalHeader(headerWithLanguage(before));
    else
        session.setDestinationHeader(headerWithLanguage(before));
    const Lang::LangFileHeader otherBefore = other();

    QString shownText;
    // Starts as the opposite of what is expected, so the compare fails if the callback never ran.
    bool enabled = !editable;
    QString caption;
    fixture.dialogs.onModal = [&](QDialog& dialog) {
        auto& headerDialog = dynamic_cast<TF_binheader&>(dialog);
        caption = headerDialog.windowTitle();
        shownText = headerDialog.E_language->text();
        enabled = headerDialog.E_language->isEnabled() && headerDialog.E_creator->isEnabled() &&
                  headerDialog.E_description->isEnabled();
        // A null text skips the edit, while an empty one still selects and deletes the old text
        // and then types nothing.
        if (!typed.isNull()) {
            headerDialog.E_language->selectAll();
            QTest::keyClick(headerDialog.E_language, Qt::Key_Delete);
            QTest::keyClicks(headerDialog.E_language, typed);
        }
        (ok ? headerDialog.Button1 : headerDialog.Button2)->click();
    };
    fixture.window().findChild<QAction*>(command)->trigger();

    QCOMPARE(fixture.dialogs.modalCount, 1);
    QCOMPARE(caption, QStringLiteral("Lang File Header"));
    QCOMPARE(shownText, shown);
    QCOMPARE(enabled, editable);
    QCOMPARE(languageField(header()), after);
    QVERIFY(other() == otherBefore);
    // Storing a header, even a changed one, leaves this flag unset.
    QVERIFY(!fixture.window().typingFlags().modified);
}

void HeaderDialogTest::showsAllThreeFields()
{
    WindowFixture fixture;
    const TranslationDocument& document = fixture.window().document();
    // A copy, kept for the compares at the end; the later header is a reference to the document's
    // own.
    Lang::LangFileHeader before = document.FDestHeader();
    Lang::WriteHeaderField(before, Lang::LanguageField, "Deutsch");
    Lang::WriteHeaderField(before, Lang::CreatorField, "Anna");
    Lang::WriteHeaderField(before, Lang::DescriptionField, "Deutsche Texte");
    fixture.window().session().setDestinationHeader(before);

    QStringList shown;
    fixture.dialogs.onModal = [&](QDialog& dialog) {
        auto& headerDialog = dynamic_cast<TF_binheader&>(dialog);
        for (QLineEdit* edit :
             {headerDialog.E_language, headerDialog.E_creator, headerDialog.E_description})
            shown << edit->text();
        headerDialog.E_creator->setText("Bert");
        headerDialog.Button1->click();
    };
    windowPart<QAction>(fixture.window(), "M_destheader")->trigger();
    const Lang::LangFileHeader& header = document.FDestHeader();
    QCOMPARE(shown, QStringList({"Deutsch", "Anna", "Deutsche Texte"}));
    QCOMPARE(Lang::ReadHeaderField(header, Lang::CreatorField), "Bert");
    QCOMPARE(Lang::ReadHeaderField(header, Lang::LanguageField), "Deutsch");
    QCOMPARE(Lang::ReadHeaderField(header, Lang::DescriptionField), "Deutsche Texte");
    // Bytes outside the three fields are never touched.
    QVERIFY(std::equal(header.begin() + 20, header.begin() + 44, before.begin() + 20));
    QVERIFY(std::equal(header.begin() + 124, header.end(), before.begin() + 124));
}

// Each limit leaves room for the terminating zero: the Language field is 16 bytes wide and takes
// 15.
void HeaderDialogTest::typingStopsAtTheFieldsByteLimit_data()
{
    QTest::addColumn<int>("field"); // 0 Language, 1 Creator, 2 Description
    QTest::addColumn<int>("limit");
    QTest::newRow("Language") << 0 << 15;
    QTest::newRow("Creator") << 1 << 15;
    QTest::newRow("Description") << 2 << 63;
}

void HeaderDialogTest::typingStopsAtTheFieldsByteLimit()
{
    QFETCH(int, field);
    QFETCH(int, limit);
    WindowFixture fixture;
    QString typed;
    fixture.dialogs.onModal = [&](QDialog& dialog) {
        auto& headerDialog = dynamic_cast<TF_binheader&>(dialog);
        QLineEdit* edit = QList<QLineEdit*>{headerDialog.E_language, headerDialog.E_creator,
                                            headerDialog.E_description}[field];
        // 80 letters pass even the largest limit, 63, and each x takes one byte, so characters and
        // bytes count the same here.
        QTest::keyClicks(edit, QString(80, 'x'));
        typed = edit->text();
    };
    windowPart<QAction>(fixture.window(), "M_destheader")->trigger();
    QCOMPARE(typed, QString(limit, 'x'));
}

void HeaderDialogTest::multibyteTextIsCutBetweenCharacters()
{
    // The window takes its code page from the default locale while it is built, so the locale is
    // set just before and put back right after, out of the way of later windows.
    QLocale::setDefault(QLocale(QLocale::Japanese, QLocale::Japan));
    WindowFixture fixture;
    QLocale::setDefault(QLocale::c());
    QCOMPARE(fixture.window().codePage().name(), QByteArray("windows-932"));

    QString typed;
    fixture.dialogs.onModal = [&](QDialog& dialog) {
        auto& headerDialog = dynamic_cast<TF_binheader&>(dialog);
        // Each typed character takes two bytes; the eighth would pass 15.
        typeCharacters(headerDialog.E_language, QString::fromUtf8("日本語のテキスト"));
        typed = headerDialog.E_language->text();
        // A text set by the program is not limited while typing, only on Ok.
        headerDialog.E_creator->setText(QString::fromUtf8("作成者作成者作成者"));
        headerDialog.Button1->click();
    };
    windowPart<QAction>(fixture.window(), "M_destheader")->trigger();
    const Lang::LangFileHeader& header = fixture.window().document().FDestHeader();

    // Seven characters take 14 bytes and an eighth would make 16, so the fifteenth byte stays
    // unused.
    QCOMPARE(typed, QString::fromUtf8("日本語のテキス"));
    QCOMPARE(QByteArray::fromStdString(Lang::ReadHeaderField(header, Lang::LanguageField)),
             QByteArray("\x93\xfa\x96\x7b\x8c\xea\x82\xcc\x83\x65\x83\x4c\x83\x58"));
    // Nine characters, 18 bytes, were set. A cut at 15 would split the eighth, so seven remain.
    QCOMPARE(QByteArray::fromStdString(Lang::ReadHeaderField(header, Lang::CreatorField)),
             QByteArray("\x8d\xec\x90\xac\x8e\xd2\x8d\xec\x90\xac\x8e\xd2\x8d\xec"));
}

QTEST_MAIN(HeaderDialogTest)
#include "HeaderDialogTest.moc"
