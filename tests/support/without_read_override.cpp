#include "support/without_read_override.h"

#include <linux/capability.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <thread>

namespace tavlon::test {

namespace {

bool DropReadOverride() {
    if (geteuid() != 0)
        return true; // the file's mode already stops this user
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[2]{};
    if (syscall(SYS_capget, &header, data) != 0)
        return false;
    for (const int cap : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH}) {
        // The bounding set limits what a program started from this thread gets back at exec.
        if (prctl(PR_CAPBSET_DROP, cap, 0, 0, 0) != 0)
            return false;
        data[cap / 32].effective &= ~(1u << (cap % 32));
        data[cap / 32].permitted &= ~(1u << (cap % 32));
    }
    return syscall(SYS_capset, &header, data) == 0;
}

} // namespace

bool RunWithoutReadOverride(const std::function<void()>& work) {
    bool dropped = false;
    std::thread thread([&] {
        dropped = DropReadOverride();
        if (dropped)
            work();
    });
    thread.join();
    return dropped;
}

} // namespace tavlon::test
