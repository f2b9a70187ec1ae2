#include "model/SchemaHistory.h"

#include <algorithm>

const SchemaHistory& SchemaHistory::product()
{
    static const SchemaHistory history{QStringLiteral("1.0.0"), {}};
    return history;
}

std::optional<std::vector<SchemaStep>> SchemaHistory::stepsFrom(const QString& version) const
{
    if (version == current)
        return std::vector<SchemaStep>();
    const auto first = std::find_if(steps.begin(), steps.end(),
                                    [&](const SchemaStep& step) { return step.from == version; });
    if (first == steps.end())
        return std::nullopt;
    std::vector<SchemaStep> path;
    QString reached = version;
    for (auto step = first; step != steps.end(); ++step) {
        if (step->from != reached)
            return std::nullopt; // a gap in the list: no sure way on
        path.push_back(*step);
        reached = step->to;
        if (reached == current)
            return path;
    }
    return std::nullopt;
}
