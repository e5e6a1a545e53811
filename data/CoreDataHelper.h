#pragma once

#include "ManagedObjectContext.h"
#include "ManagedObjectModel.h"
#include "PersistentStoreCoordinator.h"
#include "StoreError.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QVariantMap>

#include <optional>

class Categories;
class Date_Workouts;
class Exercise;
class History_Repetitions;
class History_Routines_Var;
class Pozitions;
class Routine;
class Sets;
class Total_Time_Routines;
class User;

// The data-access layer: class operations only, over three process-wide values (the
// model, the coordinator and the one context) made on their first request.
class CoreDataHelper
{
public:
    CoreDataHelper() = delete;

    static ::ManagedObjectModel ManagedObjectModel();
    // Made with the move of an old Documents store and the opening of the store.
    static ::PersistentStoreCoordinator *PersistentStoreCoordinator();
    static ::ManagedObjectContext *ManagedObjectContext();

    // Paths of the store file in the app-group container and in Documents.
    static QString newStoreURL();
    static QString oldStoreURL();
    // The bundle's model version that wrote the file at oldStoreURL, or a null model.
    static ::ManagedObjectModel sourceModel();
    static ::ManagedObjectModel destinationModel();
    // Copies the store at the first path into a new store at the second, with a mapping
    // inferred from its model version to the current one.
    static bool migrateStore(const QString &from, const QString &to, StoreError *error);

    // Answers true once the changes since the last commit are in the file (durable), so
    // a screen may confirm or leave; false when they could not be: they are dropped, the
    // records read their stored values again, and "[ERROR] Whoops, couldn't save: ..."
    // is logged. Only a save brings changes to the file. Inside a SaveGroup it answers
    // whether the changes could be written into the group, which commits them.
    static bool Save();
    // The saves of one user action (a workout) or of work nobody is told of save by save
    // (the seed import) stand or fall together. While a group lives, each Save() writes
    // into one transaction; commit() brings the group's saves to the file and answers
    // whether they are there, logging a failure as Save() does. A group one of whose
    // saves failed, or that goes without commit(), leaves nothing of its saves in the
    // file, and its records read their stored values again, so the same action can
    // be made again and is stored once. Changes made after the group's last save are
    // dropped at its end. Groups nest; the outermost commits.
    class SaveGroup
    {
    public:
        SaveGroup();
        ~SaveGroup();
        SaveGroup(const SaveGroup &) = delete;
        SaveGroup &operator=(const SaveGroup &) = delete;
        bool commit();

    private:
        bool m_open = true;
    };
    // Closes the store, at quit from the event loop (never from a static destructor):
    // changes nobody saved are dropped, the journal is folded into the file and the
    // store closes. A later request opens it again.
    static void closeStore();
    static void DeleteWithEntityName(const QString &entityName);
    static bool DeleteAll();

    // Catalogue: categories, routines, exercises, slots and code rows. A first match
    // is nullptr when there is none; numbers are std::nullopt when empty.
    static QList<Categories *> GetCategories();
    static Categories *GetCategoriesWithName(const QString &title);
    static Routine *getRoutineWithDictionary(const QVariantMap &dictionary);
    static Routine *getRoutineWithID(std::optional<qint64> identifier);
    static QList<Routine *> getAllRoutines();
    static QList<Routine *> getFavoriteRoutines();
    static QList<Routine *> getEasyRoutines();
    static QList<Routine *> getMediumRoutines();
    static QList<Routine *> getHardRoutines();
    static QList<Routine *> getEasyAndMediumRoutines();
    static QList<Routine *> getEasyAndHardRoutines();
    static QList<Routine *> getAllCustomRoutines();
    // While one lives, getExerciseWithID answers from the store's exercises read in one
    // fetch, rather than a fetch a call: the seed import looks up every exercise before
    // it inserts or updates it, and every slot's exercise. The exercise insert adds the
    // exercises it makes; nothing else may add, delete or renumber exercises meanwhile.
    class ExerciseIndex
    {
    public:
        ExerciseIndex();
        ~ExerciseIndex();
        ExerciseIndex(const ExerciseIndex &) = delete;
        ExerciseIndex &operator=(const ExerciseIndex &) = delete;
    };
    static Exercise *getExerciseWithDictionary(const QVariantMap &dictionary);
    static Exercise *getExerciseWithID(std::optional<qint64> identifier);
    static QList<Exercise *> getAllExercise();
    static Pozitions *getPozition(std::optional<qint64> position, Routine *routine);
    static Sets *getSetsWith(Exercise *exercise, Routine *routine);
    // Each exercise's code row in the routine, by the exercise's identifier: the row
    // getSetsWith finds for it, for all of them in one fetch. Empty for a routine
    // without an identifier.
    static QHash<qint64, Sets *> getSetsByExercise(Routine *routine);

    // Each insert returns its change flag; the caller saves when it is true. The
    // routine insert also saves after each slot, code row and changed category.
    static bool insertCategoryWithName(const QString &title, std::optional<qint64> position, Routine *routine);
    static bool insertRoutineWithDictionary(const QVariantMap &dictionary);
    static bool insertExerciseWithDictionary(const QVariantMap &dictionary);
    // Builds the slots, code rows and categories of the dictionary that the routine
    // still lacks (a new routine lacks them all; one whose building was cut short, or
    // one carried over from an older model, the rest), saving as the insert does.
    // True when it set a mark the routine did not hold, which the caller saves.
    static bool completeRoutineWithDictionary(Routine *routine, const QVariantMap &dictionary);
    static bool insertPositionWithPosition(std::optional<qint64> position, std::optional<qint64> entityId,
                                           Routine *routine, Exercise *exercise);
    static bool insertSetWithTime(const QString &time, const QString &reps, Exercise *exercise, Routine *routine);

    // Workout history, filed under day records. A deleted routine's history stays in the
    // store without its routine and is read by none of the statistics: the all-time
    // totals, their sums, an exercise's rows and sums without a routine, and the done
    // exercises are those of the routines the store holds.
    static Date_Workouts *getDateWorkoutsWith(std::optional<qint64> day, std::optional<qint64> month,
                                              std::optional<qint64> year);
    // The routines of the date's day (device calendar), in the order of their first save.
    static QList<Routine *> getRoutinesAtDate(const QDateTime &date);
    static QList<Date_Workouts *> getAllDatesWorkoutForRoutine(Routine *routine);
    static QList<Date_Workouts *> getDateAllDatesWorkout();
    static QList<Exercise *> getAllExercisesWithDateWorkouts();
    static History_Routines_Var *getHistoryROutineForRoutine(Routine *routine, Date_Workouts *day);
    static Total_Time_Routines *getTotalTimeForRoutines(Routine *routine);
    static QList<Total_Time_Routines *> getAllTotalTimes();
    static History_Repetitions *getHistoryRepetitionsForExercise(Exercise *exercise, Routine *routine,
                                                                 Date_Workouts *day, Pozitions *slot);
    static History_Repetitions *getHistoryRepetitionsForExercise(Exercise *exercise, Routine *routine,
                                                                 Date_Workouts *day);
    static QList<History_Repetitions *> getHistoryForExercise(Exercise *exercise, Routine *routine);
    static QList<History_Repetitions *> getHistoryForExercise(Exercise *exercise);

    // Statistics summed in the store rather than over records: each value read as a
    // signed 32-bit integer (empty as 0), each sum wrapping as a 32-bit integer would.
    struct TotalTimesSums
    {
        qint64 count = 0; // the all-time totals records
        qint32 workoutLength = 0;
        qint32 caloriesBurned = 0;
        qint32 cyclesFinished = 0;
    };
    static TotalTimesSums getSumsOfAllTotalTimes();
    // The reps of the rows that getHistoryForExercise returns, summed.
    static qint32 getRepsSumForExercise(Exercise *exercise, Routine *routine);
    static qint32 getRepsSumForExercise(Exercise *exercise);
    // The rows of getHistoryForExercise(exercise, routine) done at the slot (nullptr: at
    // no slot), counted.
    static qint64 getHistoryCountForExercise(Exercise *exercise, Routine *routine, Pozitions *slot);

    static bool insertDateWorkoutsWith(std::optional<qint64> day, std::optional<qint64> month,
                                       std::optional<qint64> year, Routine *routine);
    static bool insertRoutine(Routine *routine, Date_Workouts *day);
    static bool insertExerciseWithExercise(Exercise *exercise, Date_Workouts *day);
    static bool insertHistory_RoutinesWithTotalPause(std::optional<qint64> totalPause,
                                                     std::optional<qint64> workoutLength,
                                                     std::optional<qint64> cyclesFinished,
                                                     std::optional<qint64> caloriesBurnt, Date_Workouts *day,
                                                     Routine *routine);
    static bool insertTotalTimeWithCalories(std::optional<qint64> calories, std::optional<qint64> cyclesFinished,
                                            std::optional<qint64> workoutLength, std::optional<qint64> totalPause,
                                            Routine *routine, Date_Workouts *lastTimeWorkout);
    static bool insertHistory_RepetitionsWithReps(std::optional<qint64> reps, std::optional<qint64> time,
                                                  std::optional<qint64> weight, Date_Workouts *day,
                                                  Exercise *exercise, Routine *routine, Pozitions *slot);

    // The single user record and its histories.
    static User *getUser();
    static bool insertUserWithDictionary(const QVariantMap &dictionary);

    // Makes the record classes (Routine, Exercise, ...) the records of their entities.
    static void registerRecordClasses();

    // Test hook: forgets the three values (closes the store as closeStore() does, then
    // forgets the model), as a new run of the app would start. Call it
    // at the start and end of every test that uses this class: each test's sandbox
    // has its own data root, and the values would otherwise still point at the last.
    // Records fetched before it are gone after it.
    static void forgetStackForTesting();
};
