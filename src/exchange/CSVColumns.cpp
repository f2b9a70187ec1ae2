#include "exchange/CSVColumns.h"

#include "model/Records.h"

namespace CSV {

namespace {

// What a blank (empty) link cell gets from its check.
enum class BlankRule { malformed, passes, required };

template<typename R>
CheckMessage linkCheck(QStringView name, QStringView noun, BlankRule blank, QStringView cell,
                       const RecordResolver& resolver)
{
    if (cell.isEmpty()) {
        if (blank == BlankRule::passes)
            return std::nullopt;
        if (blank == BlankRule::required)
            return name.toString() + u" is required.";
    }
    const std::optional<QUuid> id = parseID(cell);
    if (!id)
        return name.toString() + u' ' + quoted(cell) + u" is not a valid ID.";
    if (resolver.has<R>(*id))
        return std::nullopt;
    return name.toString() + u' ' + cell.toString() + u" does not match any " + noun.toString() + u'.';
}

// The record a cell names when its id is well-formed and in the resolver's map.
template<typename R> R* knownRecord(QStringView cell, const RecordResolver& resolver)
{
    const std::optional<QUuid> id = parseID(cell);
    return id ? resolver.find<R>(*id) : nullptr;
}

} // namespace

CheckMessage studentIDCheck(QStringView cell, const RecordResolver& resolver)
{
    return linkCheck<Student>(u"Student ID", u"student", BlankRule::malformed, cell, resolver);
}

CheckMessage optionalStudentIDCheck(QStringView cell, const RecordResolver& resolver)
{
    return linkCheck<Student>(u"Student ID", u"student", BlankRule::passes, cell, resolver);
}

CheckMessage matterIDCheck(QStringView cell, const RecordResolver& resolver)
{
    return linkCheck<AdvisingMatter>(u"Matter ID", u"matter", BlankRule::malformed, cell, resolver);
}

CheckMessage courseIDCheck(QStringView cell, const RecordResolver& resolver)
{
    return linkCheck<CatalogCourse>(u"Course ID", u"catalog course", BlankRule::malformed, cell, resolver);
}

CheckMessage optionalGroupIDCheck(QStringView cell, const RecordResolver& resolver)
{
    return linkCheck<RequirementGroup>(u"Requirement Group ID", u"requirement group", BlankRule::passes, cell,
                                       resolver);
}

CheckMessage partnerIDCheck(QStringView header, bool required, QStringView cell,
                            const RecordResolver& resolver)
{
    return linkCheck<Partner>(header, u"partner", required ? BlankRule::required : BlankRule::passes, cell,
                              resolver);
}

CheckMessage idListCheck(QStringView header, HasOperation has, QStringView cell,
                         const RecordResolver& resolver)
{
    for (QStringView piece : idListPieces(cell)) {
        const std::optional<QUuid> id = parseID(piece);
        if (!id || !(resolver.*has)(*id))
            return header.toString() + u" contains unknown ID " + shownCell(piece) + u'.';
    }
    return std::nullopt;
}

LinkChange<Student> studentLinkChange(QStringView cell, const RecordResolver& resolver, BlankCell blank)
{
    if (Student* student = knownRecord<Student>(cell, resolver))
        return student;
    if (cell.isEmpty() && blank == BlankCell::clearsLink)
        return nullptr;
    return std::nullopt;
}

LinkChange<AdvisingMatter> matterLinkChange(QStringView cell, const RecordResolver& resolver)
{
    if (AdvisingMatter* matter = knownRecord<AdvisingMatter>(cell, resolver))
        return matter;
    return std::nullopt;
}

LinkChange<CatalogCourse> courseLinkChange(QStringView cell, const RecordResolver& resolver)
{
    if (CatalogCourse* course = knownRecord<CatalogCourse>(cell, resolver))
        return course;
    return std::nullopt;
}

LinkChange<RequirementGroup> groupLinkChange(QStringView cell, const RecordResolver& resolver)
{
    return knownRecord<RequirementGroup>(cell, resolver);
}

LinkChange<Partner> partnerLinkChange(QStringView cell, const RecordResolver& resolver)
{
    return knownRecord<Partner>(cell, resolver);
}

} // namespace CSV
