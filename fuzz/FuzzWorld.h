#pragma once

#include "Sandbox.h"

#include <QByteArray>
#include <QList>
#include <QString>

// Every fuzz target defines its seed inputs. Run with TRELVO_FUZZ_SEEDS=folder, a
// target writes them into that folder and exits; scripts/fuzz.sh starts from them.
QList<QByteArray> fuzzSeeds();

// A fresh world for one input: its own data root and user defaults, and a data layer
// and migration controller that open that root's store on first use.
class FuzzWorld
{
public:
    FuzzWorld();
    ~FuzzWorld();

private:
    Sandbox m_sandbox;
};

void writeFile(const QString &path, const QByteArray &bytes);

// Reads back every record of the open store the way the screens do: every attribute
// (archived arrays unarchived), every relationship, and each slot's code as the player
// reads it.
void readEverything();
