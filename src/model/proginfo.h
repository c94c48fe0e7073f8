#pragma once
#include <QString>

// Facts about the running program that go into project files and captions.
struct TProgInfo {
    QString DataStandard = QStringLiteral("Tessarune");
    QString DataVersion = QStringLiteral("0.7");
    QString ProgDir;  // the program's folder, with a trailing separator
    bool Beta = true;
    QString ProgName = QStringLiteral("Quillmere");
    QString ProgVersion = QStringLiteral(QM_VERSION);
};

TProgInfo& ProgInfo();
