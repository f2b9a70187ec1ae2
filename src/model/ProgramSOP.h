#pragma once

// ProgramSOP: one standard operating procedure of the programme office. No relationships.

#include "model/Record.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

struct ProgramSOPData {
    QString title;
    QString summary;
    QString url;
    QString stepsText;
    QDateTime lastUpdated;
};

class ProgramSOP final : public RecordWith<ProgramSOPData> {
public:
    static constexpr RecordType staticType = RecordType::ProgramSOP;

    // Defaults, then title, summary and url unchanged, stepsText = steps joined by "\n",
    // and lastUpdated.
    ProgramSOP(const QString& title = {}, const QString& summary = {}, const QString& url = {},
               const QStringList& steps = {}, const QDateTime& lastUpdated = QDateTime::currentDateTime());

    ORVANE_FIELD(QString, title, setTitle)
    ORVANE_FIELD(QString, summary, setSummary)
    ORVANE_FIELD(QString, url, setUrl)
    ORVANE_FIELD(QString, stepsText, setStepsText)
    ORVANE_FIELD(QDateTime, lastUpdated, setLastUpdated)

private:
    friend class ModelContext;
    friend struct RecordAccess;
    struct LoadTag {};
    explicit ProgramSOP(LoadTag)
        : RecordWith(staticType, false)
    {}
    void clearInverses() override {}
    void linkInverses() override {}
    void applyDeleteRules(ModelContext&) override {}
};
