/*
 * Checks every edition's bundled seed JSON the way the import reads it. readSeed loads a file into
 * dictionaries, and the key tables, hasKind and missingOrWrongKey check each value's shape. Each
 * test slot then adds its own rules on ranges, repeats and cross-references. Every slot except
 * importPictureIsInTheBundle takes its rows from addEditionRows, so each check runs once per
 * edition over that edition's pair of files. A missing, unparsable or empty file gives an empty
 * list, and each slot fails on it, either through an explicit check or because nothing then
 * matches its tables.
 */
#include "Bundle.h"

#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSet>
#include <QUrl>
#include <QtTest>

#include <algorithm>
#include <cmath>

namespace {

// The muscle-group categories exactly as the import stores them; the left menu sends
// these titles untranslated, so a routine must name them to the letter.
const QStringList muscleCategories = {
    QStringLiteral("Abs Routines"),        QStringLiteral("Arms Routines"),
    QStringLiteral("Back Routines"),       QStringLiteral("Cardio Routines"),
    QStringLiteral("Chest Routines"),      QStringLiteral("Full Body Routines"),
    QStringLiteral("Leg Routines"),        QStringLiteral("Triceps Routines"),
    QStringLiteral("Upper Body Routines"), QStringLiteral("Biceps Routines"),
    QStringLiteral("Core Routines"),       QStringLiteral("Shoulders Routines"),
    QStringLiteral("Upper Back Routines"), QStringLiteral("Trapezius Routines"),
    QStringLiteral("Legs Routines"),       QStringLiteral("Front Lever Routines"),
};

// The only accepted difficulty values, compared case-sensitively; everyMenuListHoldsARoutine also
// needs each one used by at least one routine in every edition.
const QStringList difficulties = {QStringLiteral("easy"), QStringLiteral("medium"),
                                  QStringLiteral("hard")};

// Timed codes the player turns into seconds by name; any other timed text never ends
// by itself or ends after the wrong time.
const QStringList knownTimedCodes = {
    QStringLiteral("1MIN"),  QStringLiteral("1MIN30SEC"), QStringLiteral("2MIN"),
    QStringLiteral("3MIN"),  QStringLiteral("4MIN"),      QStringLiteral("5MIN"),
    QStringLiteral("7MIN"),  QStringLiteral("10MIN"),     QStringLiteral("15MIN"),
    QStringLiteral("20MIN"), QStringLiteral("30MIN"),     QStringLiteral("30SEC"),
    QStringLiteral("7SEC"),  QStringLiteral("5SEC"),      QStringLiteral("10SEC"),
    QStringLiteral("20SEC"), QStringLiteral("25SEC"),     QStringLiteral("15SEC"),
    QStringLiteral("35SEC"), QStringLiteral("45SEC"),     QStringLiteral("60SEC"),
    QStringLiteral("MAX"),
};

// Custom routines are numbered from here on; a preset there would block the editor.
constexpr int firstCustomRoutineIdentifier = 10000;

// How a key's value must look: Identifier is a whole number from 1, Count a whole number from 0,
// Text a string that is not blank after trimming, and Texts and Identifiers are arrays whose
// elements are each Text or each Identifier.
enum class Kind { Identifier, Count, Text, Texts, Identifiers };

// One required key of a seed dictionary and the shape its value must have; missingOrWrongKey
// reports the first failing key in table order.
struct Key
{
    const char *name;
    Kind kind;
};

// Every key an exercise must carry; keys beyond these are not rejected.
const Key exerciseKeys[] = {
    {"entity_id", Kind::Identifier}, {"titleText", Kind::Text}, {"descriere", Kind::Text},
    {"imagePng", Kind::Text},        {"level", Kind::Text},     {"videoLink", Kind::Text},
    {"equipment", Kind::Text},       {"mainMuscle", Kind::Texts},
    {"secondaryMuscle", Kind::Texts}, {"type", Kind::Texts},
};

// Every key a routine must carry; beyond these, routinesAreWellFormed rejects only myWorkout.
const Key routineKeys[] = {
    {"entity_id", Kind::Identifier},      {"titleName", Kind::Text},
    {"cycles", Kind::Count},              {"difficulty", Kind::Text},
    {"rest_Exercises", Kind::Count},      {"rest_Cycles", Kind::Count},
    {"favorite", Kind::Count},            {"exercises", Kind::Identifiers},
    {"eachRepetitionForExercise", Kind::Texts}, {"partOfCategory", Kind::Texts},
};

// True for a JSON number with no fractional part in [minimum, 2^31), so the value survives
// QJsonValue::toInt later. For example, 3.5 fails the floor test, 0 fails with minimum 1 but
// passes with 0, and 2147483648 is out of range. The string "3" fails because only doubles are
// accepted.
bool isWholeNumber(const QJsonValue &value, double minimum)
{
    if (!value.isDouble())
        return false;
    const double number = value.toDouble();
    return std::floor(number) == number && number >= minimum && number < 2147483648.0;
}

bool hasKind(const QJsonValue &value, Kind kind)
{
    switch (kind) {
    case Kind::Identifier:
        return isWholeNumber(value, 1);
    case Kind::Count:
        return isWholeNumber(value, 0);
    case Kind::Text:
        return value.isString() && !value.toString().trimmed().isEmpty();
    case Kind::Texts:
    // An empty array passes, since all_of over no elements is true; callers that need entries
    // check the size separately.
    case Kind::Identifiers: {
        if (!value.isArray())
            return false;
        const QJsonArray array = value.toArray();
        return std::all_of(array.begin(), array.end(), [kind](const QJsonValue &element) {
            // Elements are checked one level down only, so a nested array fails as neither Text
            // nor Identifier.
            return hasKind(element, kind == Kind::Texts ? Kind::Text : Kind::Identifier);
        });
    }
    }
    // Reached only for a value outside the enumerators.
    return false;
}

// Every element of a seed file, read the way the import reads it: from the bundle,
// by resource name and type "json".
QList<QJsonObject> readSeed(const QString &name)
{
    // An empty path is taken as the resource being absent.
    const QString path = Bundle::pathForResource(name, QStringLiteral("json"));
    if (path.isEmpty()) {
        qWarning("seed file %s is not in the bundle", qPrintable(name));
        return {};
    }
    QFile file(path);
    // An unreadable file returns without a warning, still as an empty list.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    // The top level must be an array, so a valid document holding an object also fails here, with
    // the NoError message.
    if (error.error != QJsonParseError::NoError || !document.isArray()) {
        qWarning("seed file %s is not a JSON array: %s", qPrintable(name),
                 qPrintable(error.errorString()));
        return {};
    }
    QList<QJsonObject> elements;
    const QJsonArray array = document.array();
    // One non-object element discards the whole file, so tests never see a partial list.
    for (qsizetype i = 0; i < array.size(); ++i) {
        if (!array.at(i).isObject()) {
            qWarning("seed file %s: element %lld is not a dictionary", qPrintable(name),
                     static_cast<long long>(i));
            return {};
        }
        elements.append(array.at(i).toObject());
    }
    return elements;
}

// Walks the key table in order and returns the name of the first key that is absent or fails
// hasKind; an empty string means every key passed.
QString missingOrWrongKey(const QJsonObject &element, const Key *begin, const Key *end)
{
    for (const Key *key = begin; key != end; ++key) {
        const QString name = QString::fromLatin1(key->name);
        if (!element.contains(name) || !hasKind(element.value(name), key->kind))
            return name;
    }
    return {};
}

// The first element whose value under key an earlier element already holds, or -1.
qsizetype firstRepeat(const QList<QJsonObject> &elements, const char *key)
{
    // Values are compared as text from toVariant, so the number 3 and the string "3" collide. An
    // element lacking the key contributes an empty string, so two such elements count as a repeat.
    QSet<QString> seen;
    for (qsizetype i = 0; i < elements.size(); ++i) {
        const QString value = elements.at(i).value(QLatin1String(key)).toVariant().toString();
        if (seen.contains(value))
            return i;
        seen.insert(value);
    }
    return -1;
}

// Location text for failure messages; for example, where("exercise", 3) gives "exercise, element
// 3".
QString where(const QString &file, qsizetype index)
{
    return QStringLiteral("%1, element %2").arg(file).arg(index);
}

bool isTimedCode(const QString &code)
{
    // Classifies by substring, so any code containing MIN, SEC or MAX is timed and must then
    // appear in knownTimedCodes. For example, "8SEC" is timed but rejected, while "12" goes to the
    // repetition pattern.
    return code.contains(QLatin1String("MIN")) || code.contains(QLatin1String("SEC"))
        || code.contains(QLatin1String("MAX"));
}

} // namespace

// Each slot with a _data partner runs once per edition row; importPictureIsInTheBundle runs once.
class TestSeeds : public QObject
{
    Q_OBJECT

private slots:
    void exercisesAreWellFormed_data() { addEditionRows(); }
    void exercisesAreWellFormed();
    void exercisesMeanTheSameInEveryEdition_data() { addEditionRows(); }
    void exercisesMeanTheSameInEveryEdition();
    void routinesAreWellFormed_data() { addEditionRows(); }
    void routinesAreWellFormed();
    void routinesNameExercisesOfTheirEdition_data() { addEditionRows(); }
    void routinesNameExercisesOfTheirEdition();
    void codesFollowTheCodeRules_data() { addEditionRows(); }
    void codesFollowTheCodeRules();
    void everyMenuListHoldsARoutine_data() { addEditionRows(); }
    void everyMenuListHoldsARoutine();
    void everyNamedImageIsInTheBundle_data() { addEditionRows(); }
    void everyNamedImageIsInTheBundle();
    void importPictureIsInTheBundle();

private:
    // Shared by every _data slot, so all slots see the same editions and file names.
    static void addEditionRows();
};

// One row per edition: the two seed files its bundle identifier picks.
void TestSeeds::addEditionRows()
{
    QTest::addColumn<QString>("exerciseFile");
    QTest::addColumn<QString>("routineFile");
    // Row names are bundle identifiers; the two columns hold seed resource names without the json
    // type.
    QTest::newRow("Ixor.Trelvo") << "exercise" << "routines";
    QTest::newRow("Ixor.Ferrox30DaysFree") << "exerciseFerrox" << "routinesFerrox";
    QTest::newRow("Ixor.TrelvoPRO") << "exerciseDrovikPro" << "routinesDrovikPro";
    QTest::newRow("com.Ixor.Quimb1") << "exerciseHalvent1" << "routinesHalvent1";
    QTest::newRow("Ixor.LumiqBigAppFree") << "exerciseLumiqFree" << "routinesLumiqFree";
    // This edition reuses the base exercise file with its own routines, so its exercise checks
    // repeat the first row's.
    QTest::newRow("Ixor.VintraWorkoutFree") << "exercise" << "routinesVintra";
}

void TestSeeds::exercisesAreWellFormed()
{
    QFETCH(QString, exerciseFile);
    const QList<QJsonObject> exercises = readSeed(exerciseFile);
    // Fails on any read problem, since readSeed returns an empty list for all of them.
    QVERIFY(!exercises.isEmpty());

    // Identifiers and titles must be unique within the file; on failure, QCOMPARE shows the index
    // of the first repeating element.
    QCOMPARE(firstRepeat(exercises, "entity_id"), -1);
    QCOMPARE(firstRepeat(exercises, "titleText"), -1);
    for (qsizetype i = 0; i < exercises.size(); ++i) {
        const QJsonObject &exercise = exercises.at(i);
        const QString context = where(exerciseFile, i);
        const QString badKey =
            missingOrWrongKey(exercise, std::begin(exerciseKeys), std::end(exerciseKeys));
        QVERIFY2(badKey.isEmpty(), qPrintable(context + QStringLiteral(": key ") + badKey));
        // mainMuscle and type must be non-empty, which hasKind alone would allow.
        QVERIFY2(!exercise.value(QLatin1String("mainMuscle")).toArray().isEmpty(),
                 qPrintable(context + ": no main muscle"));
        QVERIFY2(!exercise.value(QLatin1String("type")).toArray().isEmpty(),
                 qPrintable(context + ": no type"));
        QVERIFY2(Bundle::isSafeName(exercise.value(QLatin1String("imagePng")).toString()),
                 qPrintable(context + ": image name"));
        // StrictMode makes a malformed address invalid instead of tolerating it; the link must
        // also use https and name a host.
        const QUrl video(exercise.value(QLatin1String("videoLink")).toString(), QUrl::StrictMode);
        QVERIFY2(video.isValid() && video.scheme() == QLatin1String("https")
                     && !video.host().isEmpty(),
                 qPrintable(context + ": video address"));
    }
}

// The exercise chooser always reads "exercise", so a custom routine stores identifiers
// from that file whatever the edition; they must mean the same exercise everywhere.
void TestSeeds::exercisesMeanTheSameInEveryEdition()
{
    QFETCH(QString, exerciseFile);
    QHash<int, QJsonObject> catalogue;
    // The base file is the reference; a later duplicate identifier would replace an earlier one,
    // which exercisesAreWellFormed rules out.
    for (const QJsonObject &exercise : readSeed(QStringLiteral("exercise")))
        catalogue.insert(exercise.value(QLatin1String("entity_id")).toInt(), exercise);

    const QList<QJsonObject> exercises = readSeed(exerciseFile);
    QVERIFY(!exercises.isEmpty());
    for (qsizetype i = 0; i < exercises.size(); ++i) {
        const int identifier = exercises.at(i).value(QLatin1String("entity_id")).toInt();
        // An identifier missing from the catalogue yields an empty QJsonObject, which never equals
        // a real exercise, so absent identifiers fail too. The whole dictionary is compared, every
        // key and value.
        QVERIFY2(catalogue.value(identifier) == exercises.at(i),
                 qPrintable(where(exerciseFile, i) + ": differs from the catalogue's exercise "
                            + QString::number(identifier)));
    }
}

void TestSeeds::routinesAreWellFormed()
{
    QFETCH(QString, routineFile);
    const QList<QJsonObject> routines = readSeed(routineFile);
    QVERIFY(!routines.isEmpty());

    QCOMPARE(firstRepeat(routines, "entity_id"), -1);
    QCOMPARE(firstRepeat(routines, "titleName"), -1);
    for (qsizetype i = 0; i < routines.size(); ++i) {
        const QJsonObject &routine = routines.at(i);
        const QString context = where(routineFile, i);
        const QString badKey =
            missingOrWrongKey(routine, std::begin(routineKeys), std::end(routineKeys));
        QVERIFY2(badKey.isEmpty(), qPrintable(context + QStringLiteral(": key ") + badKey));
        // Its mere presence would make a preset count as the user's own routine.
        QVERIFY2(!routine.contains(QLatin1String("myWorkout")),
                 qPrintable(context + ": marked as the user's own"));

        // For example, 9999 passes and 10000 fails.
        QVERIFY2(routine.value(QLatin1String("entity_id")).toInt() < firstCustomRoutineIdentifier,
                 qPrintable(context + ": identifier among the custom routines'"));

        QVERIFY2(difficulties.contains(routine.value(QLatin1String("difficulty")).toString()),
                 qPrintable(context + ": difficulty"));
        const int cycles = routine.value(QLatin1String("cycles")).toInt();
        // These range checks follow the hasKind check, so toInt sees a whole number here.
        QVERIFY2(cycles >= 1 && cycles <= 5, qPrintable(context + ": cycles"));
        const int favorite = routine.value(QLatin1String("favorite")).toInt();
        QVERIFY2(favorite == 0 || favorite == 1, qPrintable(context + ": favorite"));

        const qsizetype count = routine.value(QLatin1String("exercises")).toArray().size();
        // Between 5 and 12 exercises inclusive, with exactly one repetition code per exercise.
        QVERIFY2(count >= 5 && count <= 12, qPrintable(context + ": number of exercises"));
        QVERIFY2(routine.value(QLatin1String("eachRepetitionForExercise")).toArray().size() == count,
                 qPrintable(context + ": not one code per exercise"));

        const QJsonArray categories = routine.value(QLatin1String("partOfCategory")).toArray();
        QVERIFY2(!categories.isEmpty(), qPrintable(context + ": in no category"));
        // Categories already listed in this routine, used to reject a second mention.
        QSet<QString> seen;
        for (const QJsonValue &category : categories) {
            QVERIFY2(muscleCategories.contains(category.toString()),
                     qPrintable(context + ": unknown category " + category.toString()));
            QVERIFY2(!seen.contains(category.toString()),
                     qPrintable(context + ": category named twice"));
            seen.insert(category.toString());
        }
    }
}

void TestSeeds::routinesNameExercisesOfTheirEdition()
{
    QFETCH(QString, exerciseFile);
    QFETCH(QString, routineFile);
    // Only the edition's own exercise file counts here, not the base catalogue.
    QSet<int> exercises;
    for (const QJsonObject &exercise : readSeed(exerciseFile))
        exercises.insert(exercise.value(QLatin1String("entity_id")).toInt());
    QVERIFY(!exercises.isEmpty());

    const QList<QJsonObject> routines = readSeed(routineFile);
    QVERIFY(!routines.isEmpty());
    for (qsizetype i = 0; i < routines.size(); ++i) {
        // Every entry of the routine's exercises array must be an identifier present in
        // exerciseFile.
        for (const QJsonValue &identifier : routines.at(i).value(QLatin1String("exercises")).toArray())
            QVERIFY2(exercises.contains(identifier.toInt()),
                     qPrintable(where(routineFile, i) + ": exercise "
                                + QString::number(identifier.toInt()) + " is not in "
                                + exerciseFile));
    }
}

void TestSeeds::codesFollowTheCodeRules()
{
    QFETCH(QString, routineFile);
    // One to three digits with no leading zero, so "1" to "999" match while "0", "012" and "1000"
    // fail.
    static const QRegularExpression repetitions(QStringLiteral("^[1-9][0-9]{0,2}$"));
    const QList<QJsonObject> routines = readSeed(routineFile);
    QVERIFY(!routines.isEmpty());
    for (qsizetype i = 0; i < routines.size(); ++i) {
        const QString context = where(routineFile, i);
        const QJsonArray exercises = routines.at(i).value(QLatin1String("exercises")).toArray();
        const QJsonArray codes =
            routines.at(i).value(QLatin1String("eachRepetitionForExercise")).toArray();
        QHash<int, QString> codeOfExercise;
        // Bounded by both arrays, so a length mismatch is left to routinesAreWellFormed and never
        // reads past the shorter array.
        for (qsizetype j = 0; j < codes.size() && j < exercises.size(); ++j) {
            const QString code = codes.at(j).toString();
            if (isTimedCode(code))
                QVERIFY2(knownTimedCodes.contains(code),
                         qPrintable(context + ": unknown timed code " + code));
            else
                QVERIFY2(repetitions.match(code).hasMatch(),
                         qPrintable(context + ": repetition code " + code));
            // The store keeps one code row per exercise and routine, so a repeated
            // exercise shows its first code in every place.
            const int exercise = exercises.at(j).toInt();
            // value() defaults to the current code, so the first sighting of an exercise always
            // passes. For example, exercises [3, 7, 3] with codes ["10", "30SEC", "12"] fail at
            // the third entry, because 3 is already stored with "10".
            QVERIFY2(codeOfExercise.value(exercise, code) == code,
                     qPrintable(context + ": exercise " + QString::number(exercise)
                                + " repeated with another code"));
            codeOfExercise.insert(exercise, code);
        }
    }
}

void TestSeeds::everyMenuListHoldsARoutine()
{
    QFETCH(QString, routineFile);
    QSet<QString> categories;
    QSet<QString> levels;
    // Collects the union over all routines; a missing or empty file leaves both sets empty, so
    // every check below fails.
    for (const QJsonObject &routine : readSeed(routineFile)) {
        for (const QJsonValue &category : routine.value(QLatin1String("partOfCategory")).toArray())
            categories.insert(category.toString());
        levels.insert(routine.value(QLatin1String("difficulty")).toString());
    }
    // Each of the 16 menu titles, including both "Leg Routines" and "Legs Routines", needs at
    // least one routine in this edition.
    for (const QString &category : muscleCategories)
        QVERIFY2(categories.contains(category), qPrintable(routineFile + ": empty " + category));
    for (const QString &level : difficulties)
        QVERIFY2(levels.contains(level), qPrintable(routineFile + ": no " + level + " routine"));
}

void TestSeeds::everyNamedImageIsInTheBundle()
{
    QFETCH(QString, exerciseFile);
    const QList<QJsonObject> exercises = readSeed(exerciseFile);
    QVERIFY(!exercises.isEmpty());
    for (const QJsonObject &exercise : exercises) {
        const QString name = exercise.value(QLatin1String("imagePng")).toString();
        // The image name is looked up as a png resource; the image must then load and be square.
        const QString path = Bundle::pathForResource(name, QStringLiteral("png"));
        QVERIFY2(!path.isEmpty(), qPrintable(name + " is not in the bundle"));
        const QImage image(path);
        QVERIFY2(!image.isNull() && image.width() == image.height(),
                 qPrintable(name + " is not a square picture"));
    }
}

void TestSeeds::importPictureIsInTheBundle()
{
    // An absent resource gives an empty path and a null image, which fails the first check.
    const QImage image(Bundle::pathForResource(QStringLiteral("640"), QStringLiteral("png")));
    QVERIFY(!image.isNull());
    QCOMPARE(image.width(), image.height());
}

// Runs the slots without a GUI application object.
QTEST_GUILESS_MAIN(TestSeeds)
#include "tst_seeds.moc"
