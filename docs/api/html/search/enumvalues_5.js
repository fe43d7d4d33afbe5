var searchData=
[
  ['sensorerror_0',['SensorError',['../classOrvane_1_1Motion_1_1AxisComponents.html#ac98e6d2bd6a0bf9e6a66a738ae1d14a4abf15265658e6b699492f883be5a5a000',1,'Orvane::Motion::AxisComponents']]]
];
