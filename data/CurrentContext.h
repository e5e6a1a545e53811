#pragma once

#include "CoreDataHelper.h"
#include "FetchRequest.h"
#include "ManagedObjectContext.h"

// Fetches, sums and inserts through CoreDataHelper's one context. Without a context (no
// store could be opened) a fetch finds nothing and an insert makes nothing.
class CurrentContext
{
public:
    template<class T>
    static QList<T *> fetch(const FetchRequest &request)
    {
        ::ManagedObjectContext *context = CoreDataHelper::ManagedObjectContext();
        return context ? context->fetch<T>(request) : QList<T *>();
    }
    template<class T>
    static QList<T *> fetchAll()
    {
        return fetch<T>(FetchRequest(T::entityName()));
    }
    template<class T>
    static T *fetchFirst(const FetchRequest &request)
    {
        ::ManagedObjectContext *context = CoreDataHelper::ManagedObjectContext();
        return context ? context->fetchFirst<T>(request) : nullptr;
    }
    // -1 when the fetch fails or there is no context.
    static int count(const FetchRequest &request)
    {
        ::ManagedObjectContext *context = CoreDataHelper::ManagedObjectContext();
        return context ? context->countForFetchRequest(request) : -1;
    }
    static QList<::ManagedObjectContext::SumGroup> sums(const FetchRequest &request, const QStringList &sumKeyPaths,
                                                        const QStringList &groupKeyPaths = {})
    {
        ::ManagedObjectContext *context = CoreDataHelper::ManagedObjectContext();
        return context ? context->sumsForFetchRequest(request, sumKeyPaths, groupKeyPaths)
                       : QList<::ManagedObjectContext::SumGroup>();
    }
    template<class T>
    static T *insertNew()
    {
        ::ManagedObjectContext *context = CoreDataHelper::ManagedObjectContext();
        return context ? context->insertNewObject<T>() : nullptr;
    }
};
