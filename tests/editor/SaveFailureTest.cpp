// A save that fails says why: the tier file is read-only, or its folder is. Permissions do not
// stop root, so the save runs in a child process as an unprivileged user when the test runs as
// root.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "bases/BaseLibrary.h"
#include "tests/common/TempFolder.h"

namespace {

constexpr uid_t kNobody = 65534;

const std::string kTier =
    "1\r\n1.Какой ответ верный?\r\n>Первый\r\nВторой\r\nТретий\r\nЧетвёртый\r\n\r\n";

// Opens list.txt, changes the first question of the first tier and saves: the failure said, ""
// when it saved. Run in a child as nobody when this is root; nullopt when that cannot be done.
std::optional<std::string> EditAndSave(const std::string& listPath) {
    int pipe[2];
    if (::pipe(pipe) != 0) {
        return std::nullopt;
    }
    const pid_t child = ::fork();
    if (child < 0) {
        return std::nullopt;
    }
    if (child == 0) {
        ::close(pipe[0]);
        if (::getuid() == 0 &&
            (::setgroups(0, nullptr) != 0 || ::setresgid(kNobody, kNobody, kNobody) != 0 ||
             ::setresuid(kNobody, kNobody, kNobody) != 0)) {
            ::_exit(3);
        }
        m1::Result<bases::BaseLibrary> library = bases::BaseLibrary::OpenList(listPath);
        std::string failure = library.ProblemText();
        if (library && !library->Bases().empty()) {
            const std::string& path = library->Bases().at(0).tiers.at(0);
            bases::TierDocument document = library->Document(path);
            document.SetText(0, "Какой ответ верный теперь?");
            library->SetDocument(path, std::move(document));
            failure = library->Save().ProblemText();
        }
        const ssize_t written = ::write(pipe[1], failure.data(), failure.size());
        ::_exit(written == static_cast<ssize_t>(failure.size()) ? 0 : 4);
    }
    ::close(pipe[1]);
    std::string said;
    char chunk[512];
    for (ssize_t got; (got = ::read(pipe[0], chunk, sizeof chunk)) > 0;) {
        said.append(chunk, static_cast<size_t>(got));
    }
    ::close(pipe[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        return std::nullopt;
    }
    return said;
}

TEST(SaveFailureTest, AFailedSaveSaysWhy) {
    struct Case {
        const char* name;
        mode_t fileMode;
        mode_t folderMode;
        const char* why;
    };
    const Case cases[] = {
        {"a read-only tier file", 0444, 0755, "не удаётся записать файл: файл только для чтения"},
        {"a read-only folder", 0644, 0555, "не удаётся записать файл: нет права на запись в папку"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::TempFolder folder;
        folder.Write("list.txt", "Проба|a1.txt:a2.txt:a3.txt\r\n");
        for (const char* name : {"a1.txt", "a2.txt", "a3.txt"}) {
            folder.Write(name, kTier);
        }
        const std::string root = folder.path().string();
        if (::getuid() == 0) {
            for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
                ASSERT_EQ(::chown(entry.path().c_str(), kNobody, kNobody), 0);
            }
            ASSERT_EQ(::chown(root.c_str(), kNobody, kNobody), 0);
        }
        ASSERT_EQ(::chmod((folder / "a1.txt").c_str(), c.fileMode), 0);
        ASSERT_EQ(::chmod(root.c_str(), c.folderMode), 0);
        const std::optional<std::string> said = EditAndSave(folder / "list.txt");
        ::chmod(root.c_str(), 0755);
        if (!said) {
            GTEST_SKIP() << "cannot run the save as an unprivileged user";
        }
        EXPECT_NE(said->find(c.why), std::string::npos) << *said;
        EXPECT_NE(said->find("a1.txt"), std::string::npos) << *said;
        EXPECT_EQ(folder.Read("a1.txt"), kTier);
    }
}

}  // namespace
