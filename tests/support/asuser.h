#pragma once

#include <QtGlobal>

#include <grp.h>
#include <unistd.h>
#include <vector>

// Users that own no file of the tests: nobody, and a neighbour.
constexpr uid_t kNobody = 65534;
constexpr gid_t kNogroup = 65534;
constexpr uid_t kNeighbour = 4242;
constexpr gid_t kNeighbourGroup = 4242;

// Runs the rest of the scope with another user's effective ids and no
// supplementary groups, as that user would; root takes its own back at the end.
class AsUser
{
public:
    AsUser(uid_t uid, gid_t gid)
    {
        m_groups.resize(::getgroups(0, nullptr));
        m_groups.resize(::getgroups(int(m_groups.size()), m_groups.data()));
        m_ok = ::setgroups(0, nullptr) == 0 && ::setegid(gid) == 0 && ::seteuid(uid) == 0;
    }
    ~AsUser()
    {
        if (::seteuid(0) != 0 || ::setegid(0) != 0
            || ::setgroups(m_groups.size(), m_groups.data()) != 0)
            qFatal("cannot take root's ids back");
    }
    AsUser(const AsUser &) = delete;
    AsUser &operator=(const AsUser &) = delete;

    bool ok() const { return m_ok; }

private:
    std::vector<gid_t> m_groups;
    bool m_ok = false;
};
