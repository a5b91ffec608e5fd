#include "support_app.h"

#include "screens/access_screen.h"
#include "screens/program_parts.h"
#include "screens/program_speech.h"
#include "screens/record_book_on_demand.h"
#include "screens/record_keeper.h"
#include "speech/voice.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QString kBuiltParts = QStringLiteral(OPERAZIONI_PARTS_BUILD_DIR);

// A parts folder for one case: empty, or holding `fileName` made of `bytes` or copied from a
// built part.
struct PartsFolder {
    QTemporaryDir dir;
    void put(const QString &fileName, const QByteArray &bytes)
    {
        QFile file(dir.filePath(fileName));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    void copy(const QString &builtPart, const QString &fileName)
    {
        QVERIFY(QFile::copy(kBuiltParts + QLatin1Char('/') + builtPart, dir.filePath(fileName)));
    }
};

// The class's record book, and its keeper in the context, as the program has them.
struct WithBook {
    explicit WithBook(TestApp &app, const QString &partsFolder = kBuiltParts)
        : book(app.folder.filePath(QStringLiteral("registro.sqlite")), RecordBook::kBusyTimeoutMs,
               {partsFolder}),
          keeper(app.context, book)
    {
        app.context.recordKeeper = &keeper;
    }
    RecordBookOnDemand book;
    RecordKeeper keeper;
};

} // namespace

// The record screen and the speech engine are parts of their own, loaded when first needed.
// Loaded from the build, each does its work in the program's place; without it, or with a file
// that is not that part, the user is told in Italian and the program goes on.
class TestProgramParts : public QObject {
    Q_OBJECT

private slots:
    void recordBookComesFromItsPart()
    {
        TestApp app;
        WithBook withBook(app);
        RecordBookOnDemand &book = withBook.book;
        // Held from the start, loaded at the first use.
        QVERIFY(!book.loaded());
        QVERIFY(!book.isOpen());
        QCOMPARE(book.lastError(), QString());
        DrillRecord drill;
        drill.pupilName = QStringLiteral("Anna");
        drill.operationMode = 4;
        drill.started = QDateTime(QDate(2026, 12, 14), QTime(9, 0));
        drill.ended = drill.started.addSecs(300);
        const std::optional<qint64> id = book.addDrill(drill);
        QVERIFY2(id, qPrintable(book.lastError()));
        QVERIFY(book.loaded());
        QVERIFY(book.isOpen());
        QCOMPARE(book.pupilsNewestFirst(), QStringList{QStringLiteral("Anna")});
        QCOMPARE(book.schemaVersion(), RecordBook::kSchemaVersion);
        QFile file(book.path());
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.read(16), QByteArray("SQLite format 3", 16));
    }

    void recordScreenOpensFromItsPart()
    {
        TestApp app;
        WithBook withBook(app);
        QPointer<QWidget> screen = openRecordScreenFrom(app.context, {kBuiltParts});
        QVERIFY(screen);
        QCOMPARE(screen->objectName(), QStringLiteral("FrmRegistro"));
        QVERIFY(screen->isVisible());
        bool chart = false;
        for (const QWidget *child : screen->findChildren<QWidget *>())
            chart = chart || QByteArray(child->metaObject()->className()) == "QChartView";
        QVERIFY2(chart, "the record screen shows its chart");
        // Asked again, the part brings the same screen forward.
        QCOMPARE(openRecordScreenFrom(app.context, {kBuiltParts}), screen.data());
        delete screen;
    }

    void voiceComesFromItsPart()
    {
        TestApp app;
        // An engine Qt has no plugin for: the part's engine settles at once, unavailable.
        ProgramSpeech speech(app.context, QStringLiteral("nessun-motore"), 5000, {kBuiltParts});
        QVERIFY(!speech.available());
        QVERIFY(speech.engine());
        QCOMPARE(QByteArray(speech.engine()->metaObject()->className()), "TtsSpeaker");
        QTRY_VERIFY(speech.engine()->settled());
        QVERIFY(speech.engine()->problem().contains(QStringLiteral("nessun-motore")));
        QCOMPARE(speech.missingPart(), QString());
    }

    void partNotThere_data()
    {
        QTest::addColumn<QString>("content");   // "" none, "bytes" not a plugin, else a part
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QString>("brief");
        const QString missing = QStringLiteral("Manca una parte del programma (il file %1). "
                                               "Reinstallare il programma.");
        const QString broken = QStringLiteral("Una parte del programma (il file %1) non si può "
                                              "caricare. Reinstallare il programma.");
        QTest::newRow("no file") << QString() << missing << QStringLiteral("manca %1");
        QTest::newRow("not a plugin") << QStringLiteral("bytes") << broken
                                      << QStringLiteral("%1 danneggiato");
        QTest::newRow("another part") << QStringLiteral("other") << broken
                                      << QStringLiteral("%1 danneggiato");
    }

    void partNotThere()
    {
        QFETCH(QString, content);
        QFETCH(QString, expected);
        QFETCH(QString, brief);
        const QString registro = QString::fromLatin1(kRecordScreenPartFile);
        const QString voce = QString::fromLatin1(kVoicePartFile);
        const QString libro = QString::fromLatin1(kRecordBookPartFile);
        PartsFolder parts;
        if (content == QLatin1String("bytes")) {
            parts.put(registro, QByteArray("\x7f" "ELF, ma non proprio", 20));
            parts.put(voce, QByteArray(4096, 'x'));
            parts.put(libro, QByteArray());
        } else if (content == QLatin1String("other")) {
            parts.copy(voce, registro);
            parts.copy(libro, voce);
            parts.copy(registro, libro);
        }

        // The record book: nothing written, and the reason for the message at the drill's end.
        TestApp app;
        WithBook withBook(app, parts.dir.path());
        DrillRecord drill;
        drill.pupilName = QStringLiteral("Anna");
        QCOMPARE(withBook.book.addDrill(drill), std::nullopt);
        QVERIFY(!withBook.book.open());
        QCOMPARE(withBook.book.pupils().size(), 0);
        QCOMPARE(withBook.book.lastError(),
                 QStringLiteral("Il registro della classe non si può usare.\n") + expected.arg(libro));
        QVERIFY(!QFile::exists(withBook.book.path()));

        // The record screen: a message over the window in use, and no screen.
        QWidget *opened = nullptr;
        const QStringList messages = runModals(
            [&] { opened = openRecordScreenFrom(app.context, {parts.dir.path()}); });
        QCOMPARE(opened, nullptr);
        QCOMPARE(messages, QStringList{QStringLiteral("Il registro della classe non si può aprire.\n")
                                       + expected.arg(registro)});

        // The voice: not available, the access screen tells why under its notice, and speaking
        // does nothing.
        ProgramSpeech speech(app.context, QString::fromLatin1(Voice::kEngine), 5000,
                             {parts.dir.path()});
        QVERIFY(!speech.available());
        QCOMPARE(speech.missingPart(), brief.arg(voce));
        speech.say(QStringLiteral("uno"));
        speech.sayCaption(QStringLiteral("due"));
        FrmAccesso access(app.context);
        access.show();
        access.resize(1152, 720);   // as on a 1280 x 800 display
        QTRY_COMPARE(access.size(), QSize(1152, 720));
        auto *notice = access.findChild<QLabel *>(QStringLiteral("lblVoce"));
        QVERIFY(notice);
        QVERIFY(notice->isVisible());
        QCOMPARE(notice->text(),
                 QStringLiteral("Sintesi vocale non disponibile\n(%1)").arg(brief.arg(voce)));
        // Fitted to its box: the two lines are whole on the screen.
        const int flags = int(notice->alignment()) | (notice->wordWrap() ? Qt::TextWordWrap : 0);
        const QRect need = notice->fontMetrics().boundingRect(notice->contentsRect(), flags,
                                                             notice->text());
        QVERIFY2(notice->contentsRect().contains(need), "the notice is cut");
    }
};

QTEST_MAIN(TestProgramParts)
#include "tst_program_parts.moc"
