#pragma once

class LineGraphView;

// Hears of a finger on a line graph (with the point closest to it), of the finger
// lifting, and of the graph having loaded its points.
class LineGraphDelegate
{
public:
    virtual ~LineGraphDelegate() = default;
    virtual void didTouchGraphWithClosestIndex(LineGraphView *graph, int index)
    {
        Q_UNUSED(graph)
        Q_UNUSED(index)
    }
    virtual void didReleaseTouchFromGraphWithClosestIndex(LineGraphView *graph, int index)
    {
        Q_UNUSED(graph)
        Q_UNUSED(index)
    }
    virtual void lineGraphDidFinishLoading(LineGraphView *graph) { Q_UNUSED(graph) }
};
