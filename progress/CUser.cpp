#include "CUser.h"

CUser &CUser::sharedTevvyUser()
{
    // Made on first use; never released, replaced or cleared.
    static CUser user;
    return user;
}
