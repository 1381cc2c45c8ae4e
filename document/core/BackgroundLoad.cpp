#include "BackgroundLoad.h"

#include "ItemNameSurvey.h"

#include <system_error>
#include <utility>

BackgroundLoad::BackgroundLoad(const std::string& fileName, Lang::FileSystem& files)
{
    // A system out of threads, or out of room for a thread's stack, runs the
    // load on the thread that asks for it. Each attempt gets its own copy of
    // the name: a failed start may have consumed what it was given.
    try {
        m_pending = std::async(std::launch::async, &BackgroundLoad::Run, fileName, std::ref(files));
    } catch (const std::system_error&) {
        m_pending =
            std::async(std::launch::deferred, &BackgroundLoad::Run, fileName, std::ref(files));
    }
}

BackgroundLoad::Result BackgroundLoad::Run(const std::string& fileName, Lang::FileSystem& files)
{
    Result result;
    result.isLangFile = Lang::IsLangFile(fileName, result.checkedHeader, files);
    if (!result.isLangFile)
        return result;
    // A failed load belongs to the caller's load step, not to the check.
    try {
        result.loadedHeader = result.checkedHeader;
        result.body = std::make_shared<Lang::LangBody>();
        result.sections = std::make_unique<Lang::SectionIndex>();
        result.loaded = Lang::LoadLangFile(fileName, result.loadedHeader, *result.body,
                                           *result.sections, files);
        if (result.loaded)
            result.distinctNames =
                ItemNameSurvey::DistinctNamesBySection(*result.body, *result.sections);
    } catch (...) {
        result.loadError = std::current_exception();
    }
    return result;
}

BackgroundLoad::Result& BackgroundLoad::result()
{
    if (m_pending.valid())
        m_result = m_pending.get();
    return m_result;
}

bool BackgroundLoad::isLangFile(Lang::LangFileHeader& header)
{
    Result& done = result();
    header = done.checkedHeader;
    return done.isLangFile;
}

bool BackgroundLoad::load(Lang::LangFileHeader& header, std::shared_ptr<Lang::LangBody>& body,
                          std::unique_ptr<Lang::SectionIndex>& sections,
                          std::vector<bool>& distinctNames)
{
    Result& done = result();
    header = done.loadedHeader;
    if (done.loadError)
        std::rethrow_exception(std::exchange(done.loadError, nullptr));
    if (!done.loaded)
        return false;
    body = std::move(done.body);
    sections = std::move(done.sections);
    distinctNames = std::move(done.distinctNames);
    return true;
}
