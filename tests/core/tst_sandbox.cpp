// The test sandbox leaves nothing behind, whatever a test made in it, and
// never reaches outside it.
#include "Sandbox.h"

#include <QtTest>
#include <fcntl.h>
#include <filesystem>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

class TestSandbox : public QObject {
    Q_OBJECT
private slots:
    // <sandbox>/
    //   caf\xe9 \xff/bad\xfe.bsp      names that are not UTF-8
    //   line\nbreak/                  a newline in a name
    //   <200 bytes>/ ... 30 deep      deeper than the longest path the system takes
    //   locked/                       mode 0, holding a file
    //   out -> <outside>              a link to a folder outside (not followed)
    //   bound/                        <outside> bound here and left mounted (as root)
    void leavesNothing()
    {
        Sandbox outside;
        const PathString keep = outside.writeFile("keep/me.txt", "kept");
        PathString root;
        {
            Sandbox box;
            root = box.rootString();
            box.writeFile("caf\xe9 \xff/bad\xfe.bsp", "x");
            box.writeFile("line\nbreak/f", "x");
            int dir = ::open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            const std::string name(200, 'd');
            for (int level = 0; level < 30 && dir >= 0; ++level) {
                ::mkdirat(dir, name.c_str(), 0755);
                const int next = ::openat(dir, name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
                ::close(dir);
                dir = next;
            }
            QVERIFY(dir >= 0);
            ::close(::openat(dir, "deep.bsp", O_WRONLY | O_CREAT | O_CLOEXEC, 0644));
            ::close(dir);
            box.writeFile("locked/f", "x");
            QCOMPARE(::chmod(box.path("locked").c_str(), 0), 0);
            fs::create_directory_symlink(outside.path("keep"), box.path("out"));
            // Bound here and never unmounted: removing the sandbox must
            // detach it, not empty the folder it shows.
            if (::mount(outside.path("keep").c_str(), box.makeDir("bound").c_str(), nullptr, MS_BIND, nullptr) != 0)
                qInfo("bind mounts not allowed: that part is left out");
        }
        QVERIFY(!fs::exists(fs::symlink_status(root)));
        QCOMPARE(readWholeFile(keep), QByteArray("kept"));
    }
};

QTEST_GUILESS_MAIN(TestSandbox)
#include "tst_sandbox.moc"
