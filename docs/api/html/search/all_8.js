var searchData=
[
  ['notreadyerror_0',['NotReadyError',['../classOrvane_1_1Motion_1_1AxisComponents.html#ac98e6d2bd6a0bf9e6a66a738ae1d14a4a04c9bcdb64cf4dbf4d32c54e1c8f9101',1,'Orvane::Motion::AxisComponents']]]
];
