// A destination file read on a second thread while the caller loads the
// original: reading and indexing a large file takes as long as a good part of
// the original's load, and the two depend on nothing of each other.
#pragma once

#include "FileSystem.h"
#include "Lang.h"

#include <exception>
#include <future>
#include <memory>
#include <string>
#include <vector>

class BackgroundLoad
{
public:
    // Starts IsLangFile and, for a language file, LoadLangFile of `fileName`.
    // `files` must stay usable from another thread until the load is taken.
    // Where no thread can be started, the load runs when it is asked for.
    BackgroundLoad(const std::string& fileName, Lang::FileSystem& files);
    // Waits for the thread; the answer of IsLangFile. Rethrows what it threw.
    bool isLangFile(Lang::LangFileHeader& header);
    // The answer of LoadLangFile, whose header, body and sections are
    // assigned as it assigns them, and with them ItemNameSurvey's
    // `distinctNames` of the loaded sections. Rethrows what it threw. Call
    // once, after isLangFile gave true.
    bool load(Lang::LangFileHeader& header, std::shared_ptr<Lang::LangBody>& body,
              std::unique_ptr<Lang::SectionIndex>& sections, std::vector<bool>& distinctNames);

private:
    struct Result
    {
        bool isLangFile = false;
        Lang::LangFileHeader checkedHeader{};
        bool loaded = false;
        Lang::LangFileHeader loadedHeader{};
        std::shared_ptr<Lang::LangBody> body;
        std::unique_ptr<Lang::SectionIndex> sections;
        std::vector<bool> distinctNames;
        std::exception_ptr loadError; // rethrown when the load is taken
    };
    static Result Run(const std::string& fileName, Lang::FileSystem& files);
    Result& result();

    std::future<Result> m_pending;
    Result m_result;
};
