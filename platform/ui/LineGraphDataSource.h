#pragma once

#include <QString>

class LineGraphView;

// Gives a line graph its points: how many, the value of each and the label under it.
class LineGraphDataSource
{
public:
    virtual ~LineGraphDataSource() = default;
    virtual int numberOfPointsInLineGraph(LineGraphView *graph) = 0;
    virtual double valueForPointAtIndex(LineGraphView *graph, int index) = 0;
    virtual QString labelOnXAxisForIndex(LineGraphView *graph, int index)
    {
        Q_UNUSED(graph)
        Q_UNUSED(index)
        return {};
    }
};
